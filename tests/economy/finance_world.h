// The economy world with helpers for the share market and finance tests:
// companies founded with a capital, players in play with cash and holdings,
// and the game's rule switches of financial level 2.
#pragma once
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "tests/economy/economy_world.h"
#include "world/state/game_messages.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

class FinanceWorld : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    g_GameState.margin_checks = 1;
    g_GameState.share_selling = 1;
    g_GameState.share_buying = 1;
    g_GameState.clock = 1000000;
  }
  void TearDown() override {
    GameMessagesFreeAll();
    EconomyWorld::TearDown();
  }

  static Company* Found(int32_t capital, int32_t chairman = 0) {
    return GetCompany(CompanyCreate(chairman, -1, nullptr, capital));
  }
  // A player in play; the first created (id 1) is the human one. Creating
  // another may move every player record.
  static Player* NewPlayer(double cash) {
    Player* p = GetPlayer(PlayerCreate(0, "P", nullptr, 0));
    p->cash = cash;
    return p;
  }
  static int32_t Index(const Company* c) { return CompanyListIndex(c); }
  // Sets this year's balance item against the counter-account, as a
  // company's history would have left it.
  static void SetBalance(Company* c, int item, double amount) {
    c->balance[kBalanceEquity] += c->balance[item] - amount;
    c->balance[item] = amount;
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (GameMessage* m = g_GameMessageHead; m; m = m->next) texts.push_back(m->text ? m->text : "");
    return texts;
  }
};
