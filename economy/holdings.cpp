#include "economy/holdings.h"

#include "economy/player.h"

void PlayerAddCash(Player* player, int32_t amount) { player->cash += amount; }

// Offers no lot until share trading is built.
int32_t PlayerShareTradeLot(Player* player, int32_t index, int buy) {
  (void)player;
  (void)index;
  (void)buy;
  return 0;
}

// Trades nothing until share trading is built.
void PlayerBuyShares(Player* player, int32_t index, int32_t amount, int allowMargin, int force) {
  (void)player;
  (void)index;
  (void)amount;
  (void)allowMargin;
  (void)force;
}

// Trades nothing until share trading is built.
void PlayerSellShares(Player* player, int32_t index, int32_t amount, int allowShort) {
  (void)player;
  (void)index;
  (void)amount;
  (void)allowShort;
}

// Sells nothing until margin trading is built.
void PlayerMarginCall(Player* player) { (void)player; }

// Pays no interest until personal interest is built.
void PlayerMonthlyInterest(Player* player) { (void)player; }

// Keeps no history until the holdings' value is computed.
void PlayerShiftHistory(Player* player) { (void)player; }

void PlayerNoOp(Player* player) { (void)player; }
