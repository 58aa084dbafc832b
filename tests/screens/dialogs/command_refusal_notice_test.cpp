// A command refused as it runs (sent while the screen allowed it, overtaken
// before its turn) is told to its sender in the very words the screen
// would have used: the limit's text with its amounts, counts, names and
// years filled in, not the text of a game that moved on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/finance_limits.h"
#include "economy/finance/stock.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "screens/company/company_screen.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/command_byteorder.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/messages/game_message.h"
#include "tests/support/headless_game.h"
#include "tests/support/world_records.h"
#include "tools/lib/art_ui.h"
#include "ui/ui_manager.h"
#include "world/state/calendar.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"

namespace {

using cdv_test::PlayerScript;

constexpr int32_t kGeneralTab = 1604, kFinanceTab = 1608;

class RefusalNotice : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"compndtl.win", "cdmisc.imb", "complhdr.imb", "clogom14.imb", "clogo_56.imb", "port_56.imb",
                          "portmang.imb", "kitscrl.imb", "kitlist.imb"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    const int numbers[3] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(numbers[i]);
    SetGameDateAndClock(1900, 3, 1);
    // The announcements of the months and engines already seen are not due.
    g_GameState.calendar_walk_date = g_GameState.date;
    g_GameState.calendar_walk_clock = g_GameState.clock;
    LocoCheckFlag = 0;
    g_GameState.game_speed = 0;
    g_GameState.free_edit = 0;
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    g_GameState.bond_rating_minimum = 0;
    CompanyScreenTab = 0;
    CompanyScreenPage = 0;
    const ChairedCompany seat = SeatChairedCompany();
    player_ = seat.player;
    id_ = seat.company;
  }
  void TearDown() override {
    for (Font*& f : g_GameDataFonts) {
      if (f) ResRelease(f);
      f = nullptr;
    }
    HeadlessGame::TearDown();
  }

 public:
  Company* C() { return GetCompany(id_); }

  // The one box a play shows, answered with its OK.
  static std::string OneBox(PlayerScript& p) {
    p.UntilBox().Click(104).Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    EXPECT_EQ(p.boxes().size(), 1u) << ::testing::PrintToString(p.boxes());
    return p.boxes().empty() ? std::string("(no box)") : p.boxes()[0];
  }
  // The box the command's sender is shown when it is refused as it runs.
  static std::string Told(std::vector<uint8_t> bytes) {
    bool taken = false;
    PlayerScript p;
    p.Do([&bytes, &taken] {
       GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
       SwapGameCommand(c, c);
       CommandQueueLocal(c);
       CommandRunDue();
       taken = CommandRefusalText() == 0;
     })
        .Until([&taken] { return taken || (MessageBoxSerial() != 0 && ModalDepth > 0); })
        .Do([&taken] {
          int x = 0, y = 0;
          if (!taken && cdv_test::ControlCentre(104, &x, &y)) PlayerScript::ClickAt(x, y, 1);
        })
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    EXPECT_FALSE(taken) << "the command was carried out";
    EXPECT_EQ(p.boxes().size(), taken ? 0u : 1u) << ::testing::PrintToString(p.boxes());
    return p.boxes().empty() ? std::string("(no box)") : p.boxes()[0];
  }
  // The box the book's link shows now.
  static std::string Screen(int32_t tab, int32_t link) {
    PlayerScript p;
    p.Do([] { SetScreen(4, 1); }).Until([] { return ScreenWindow(4) != nullptr; });
    p.Click(tab).Click(link);
    const std::string box = OneBox(p);
    ScreenWindowsDestroy();
    return box;
  }

  uint32_t player_ = 0, id_ = 0, territory_ = 0, other_ = 0;
};

template <class Cmd>
std::vector<uint8_t> Bytes(const Cmd& c) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&c);
  return std::vector<uint8_t>(b, b + sizeof c);
}

TEST_F(RefusalNotice, ALimitOvertakenBeforeItsCommandRunsIsToldAsItsScreenTellsIt) {
  struct Row {
    const char* limit;
    // The command its screen sent, made before the world overtakes it.
    std::function<std::vector<uint8_t>(RefusalNotice&)> sent;
    // What overtakes it before its turn.
    std::function<void(RefusalNotice&)> overtake;
    // The screen's words now: its box, or none to skip the comparison.
    std::function<std::string(RefusalNotice&)> screen;
    // What the words must say, values filled.
    std::function<std::string(RefusalNotice&)> told;
  };
  auto issue = [](RefusalNotice& t) {
    CmdIssueStock c{};
    CommandInit(&c, kCmdIssueStock);
    c.company = static_cast<int8_t>(t.id_);
    c.count = CompanyStockIssueBlock(t.C());
    return Bytes(c);
  };
  auto bond = [](RefusalNotice& t) {
    CmdIssueBond c{};
    CommandInit(&c, kCmdIssueBond);
    c.company = static_cast<int8_t>(t.id_);
    c.amount = kBondOfferAmount;
    c.years = kBondOfferYears;
    return Bytes(c);
  };
  const std::vector<Row> rows = {
      {"a share issue's price fell below 5", issue,
       [](RefusalNotice& t) {
         // The capital lost with the cash: nothing of value in the books.
         Company* c = t.C();
         c->launch_price = 1.0f;
         c->balance[kBalanceCash] += c->balance[kBalanceEquity];
         c->balance[kBalanceEquity] = 0;
         c->value_stamp = 0;
       },
       [](RefusalNotice&) { return Screen(kFinanceTab, 2705); },
       [](RefusalNotice& t) {
         char price[48];
         FormatMoney(price, sizeof price, 2, 20, CompanyStockIssuePrice(t.C()));
         return std::string("New shares would sell at only ") + price + ": the market takes none below $5.";
       }},
      {"a buy-back became all of the shares",
       [](RefusalNotice& t) {
         t.C()->shares_outstanding = 100000;
         t.C()->balance[kBalanceCash] = 1.0e9;
         CmdIssueStock c{};
         CommandInit(&c, kCmdIssueStock);
         c.company = static_cast<int8_t>(t.id_);
         c.count = -CompanyBuyBackBlock(t.C());
         return Bytes(c);
       },
       [](RefusalNotice& t) { t.C()->shares_outstanding = 1000; },
       [](RefusalNotice&) { return Screen(kFinanceTab, 2706); },
       [](RefusalNotice&) { return std::string("The company cannot buy back all of its 1,000 shares."); }},
      {"the twentieth bond was sold meanwhile", bond, [](RefusalNotice& t) { t.C()->bond_count = 20; },
       [](RefusalNotice&) { return Screen(kFinanceTab, 2707); },
       [](RefusalNotice&) { return std::string("A company may owe no more than 20 bonds."); }},
      {"the lenders' least rating rose above the company's", bond,
       [](RefusalNotice& t) {
         g_GameState.bond_rating_minimum = std::trunc(CompanyCreditRating(t.C(), 0)) + 1.0f;
       },
       [](RefusalNotice&) { return Screen(kFinanceTab, 2707); },
       [](RefusalNotice& t) {
         const int32_t rating = static_cast<int32_t>(CompanyCreditRating(t.C(), 0));
         return std::string("Lenders buy no bonds from a company rated ") + GetText(1020 + rating) + "; they ask for " +
                GetText(1020 + rating + 1) + " or better.";
       }},
      {"a bankruptcy declared meanwhile",
       [](RefusalNotice& t) {
         CmdDeclareBankruptcy c{};
         CommandInit(&c, kCmdDeclareBankruptcy);
         c.company = static_cast<int8_t>(t.id_);
         return Bytes(c);
       },
       [](RefusalNotice& t) { t.C()->bankruptcy_year = 1899; },
       [](RefusalNotice&) { return Screen(kFinanceTab, 2708); },
       [](RefusalNotice&) {
         return std::string("The company went bankrupt in 1899; it cannot do so again before 1904.");
       }},
      {"the cash went below the rights' price",
       [](RefusalNotice& t) {
         uint32_t id = 0;
         Territory* territory = NewPoolRecord<Territory>(g_TerritoryPool, &id);
         t.territory_ = id;
         territory->id = id;
         for (int k = 0; k < 4; ++k) territory->access_price[k] = 50, territory->for_sale[k] = 1;
         t.C()->goodwill = 5000;
         CmdBuyTerritoryAccess c{};
         CommandInit(&c, kCmdBuyTerritoryAccess);
         c.company = static_cast<uint8_t>(t.id_);
         c.territory = static_cast<uint8_t>(id);
         c.access = 15;
         c.price = static_cast<uint32_t>(TerritoryAccessPrice(t.C(), static_cast<int32_t>(id), 0));
         return Bytes(c);
       },
       [](RefusalNotice& t) { t.C()->balance[kBalanceCash] = 20000; },
       [](RefusalNotice& t) {
         // The territory box's own refusal, as its purchase asks: its box
         // opens within the step, where a script of its own answers it.
         std::string box = "(no box)";
         PlayerScript p;
         p.Do([&t, &box] {
           PlayerScript inner;
           inner.UntilBox().Click(104);
           EXPECT_FALSE(CompanyRequestTerritoryAccess(t.C(), static_cast<int32_t>(t.territory_), 0));
           if (!inner.boxes().empty()) box = inner.boxes()[0];
         });
         EXPECT_TRUE(p.Run());
         return box;
       },
       [](RefusalNotice&) { return std::string("The rights cost $50,000, but the company has only $20,000."); }},
      {"shares sold under the taking of the chair",
       [](RefusalNotice& t) {
         const uint32_t other = CompanyCreate(0, 5, "Ashmoor Line", -1);
         g_GameState.company_year_end = 1;
         GetCompany(other)->shares_outstanding = 1000;
         GetPlayer(t.player_)->holdings[CompanyListIndex(GetCompany(other))] = 600;
         t.other_ = other;
         CmdNewChairman c{};
         CommandInit(&c, kCmdNewChairman);
         c.player = static_cast<int8_t>(t.player_);
         c.company = static_cast<int8_t>(other);
         return Bytes(c);
       },
       [](RefusalNotice& t) { GetPlayer(t.player_)->holdings[CompanyListIndex(GetCompany(t.other_))] = 300; },
       // The link itself went with the majority.
       [](RefusalNotice&) { return std::string(); },
       [](RefusalNotice&) {
         std::string text = GetText(4353);
         return text.replace(text.find("%1"), 2, "30%");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.limit);
    TearDown();
    SetUp();
    const std::vector<uint8_t> sent = row.sent(*this);
    row.overtake(*this);
    const std::string told = Told(sent);
    EXPECT_EQ(told, row.told(*this));
    const std::string screen = row.screen(*this);
    if (!screen.empty()) {
      EXPECT_EQ(told, screen);
    }
  }
}

}  // namespace
