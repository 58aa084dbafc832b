// A command refused when it runs raises one notification on every machine:
// the sender's player, the company the command acts for and the text of the
// limit that refused it (or the one saying the game moved on). The executor
// opens no box of its own for it, on any machine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/company_accounts.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/construction_rules.h"
#include "tests/sim/commands/command_world.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/state/view_notify.h"
#include "world/terrain/area_clearing.h"

using cdv_test::CommandWorld;
using cdv_test::MakeCommand;

namespace {

// One call of the refusal hook, as it was made. The values that come along with the text are
// dropped, so the cases compare the text by its id alone.
struct Heard {
  uint32_t type;
  int32_t player, company, text;
};
// The hooks set in SetUp capture nothing, so what they note has to lie outside the fixture. Both
// globals outlive a test, which is why SetUp empties them.
std::vector<Heard> g_Heard;
int g_Boxes = 0;

class RefusalNotice : public CommandWorld {
 protected:
  uint32_t p1 = 0, p2 = 0, c1 = 0, c2 = 0, t1 = 0;
  ViewNotify saved_{};

  void SetUp() override {
    CommandWorld::SetUp();
    // Copied before two of its entries are replaced below, so that TearDown can put the whole set
    // back.
    saved_ = g_ViewNotify;
    g_Heard.clear();
    g_Boxes = 0;
    g_ViewNotify.CommandRefused = [](uint32_t type, int32_t player, int32_t company, int32_t text,
                                     const RefusalValues*) {
      g_Heard.push_back({type, player, company, text});
    };
    // The comma expression counts the call and then answers 104, so a box opened after all shows
    // up in the count.
    g_ViewNotify.ShowMessageBox = [](const char*, int, int, int) { return ++g_Boxes, 104; };
    p1 = AddPlayer(kHostId);
    p2 = AddPlayer(kClientId);
    c1 = AddCompany(p1);
    c2 = AddCompany(p2);
    SetCurrentPlayer(static_cast<int32_t>(p1));
    // Commands sent with the default origin are expected to name this player as their sender.
    t1 = AddTrain(c1, {AddStation(c1), AddStation(c1)});
    // With these options on, a case meets the refusal it is about and not a closed rule; the
    // dividend case clears flag 8 for itself.
    for (int flag : {1, 2, 8, static_cast<int>(kToolEnableBulldozer)}) g_GameState.option_flags[flag] = 1;
  }
  void TearDown() override {
    g_ViewNotify = saved_;
    CommandWorld::TearDown();
  }
  // Sending a command of type T, filled in, as it arrives from origin: queued
  // and run when due.
  template <class Cmd>
  static std::function<void()> Sending(uint32_t type, std::function<void(Cmd&)> fill,
                                       CommandOrigin origin = CommandOrigin()) {
    // Captured by value, because the closure runs later from the table of cases, when this call's
    // arguments are gone. Each run builds a new command.
    return [type, fill, origin] {
      Cmd c = MakeCommand<Cmd>(type);
      fill(c);
      // fill writes plain values, so the swap into the form in which a command arrives has to come
      // after it.
      SwapGameCommand(&c.header, &c.header);
      CommandQueueLocalFrom(&c.header, origin);
      CommandRunDue();
    };
  }
};

TEST_F(RefusalNotice, EachRefusalNamesItsSenderCompanyAndReason) {
  const int8_t P1 = static_cast<int8_t>(p1), C1 = static_cast<int8_t>(c1), C2 = static_cast<int8_t>(c2);
  int32_t industry = -1;
  // Stops at the first type whose kind is not 0. The building gives the clearing case something to
  // clear at 20, 20.
  for (int32_t t = 0; t < kBuildingTypeCount && industry < 0; ++t)
    if (g_BuildingTypes[t].kind != 0) industry = t;
  CreateBuilding(20, 20, industry, 0, -1, 0, 0);
  struct Case {
    const char* what;
    std::function<void()> send;
    uint32_t type;
    int32_t player, company, text;
  };
  const int32_t P = static_cast<int32_t>(p1), C = static_cast<int32_t>(c1);
  // The company expected is the one the command acts on: c2 for the share trades, though p1 sends
  // them, and 0 for train 99, which leaves no owner to name.
  const std::vector<Case> cases = {
      {"shares bought without the cash",
       Sending<CmdTradeShares>(kCmdTradeShares,
                               [=](CmdTradeShares& c) { c.player = P1, c.company = C2, c.direction = 1; }),
       kCmdTradeShares, P, static_cast<int32_t>(c2), kTextSharesNotAffordable},
      {"shares sold that are not held",
       Sending<CmdTradeShares>(kCmdTradeShares,
                               [=](CmdTradeShares& c) { c.player = P1, c.company = C2, c.direction = -1; }),
       kCmdTradeShares, P, static_cast<int32_t>(c2), kTextSharesNotHeld},
      {"a clearing short of cash",
       Sending<CmdClearArea>(kCmdClearArea, [=](CmdClearArea& c) { c.company = C1, c.x = 20, c.y = 20, c.radius = 0; }),
       kCmdClearArea, P, C, ClearAreaReasonText(kClearCash)},
      {"a dividend under a rule closed meanwhile",
       [&] {
         // Cleared for this one send. It must be set again, as the dividend at the end of the test
         // has to be taken.
         g_GameState.option_flags[8] = 0;
         Sending<CmdSetDividend>(kCmdSetDividend, [=](CmdSetDividend& c) { c.company = C1; })();
         g_GameState.option_flags[8] = 1;
       },
       kCmdSetDividend, P, C, 23},
      {"a train gone meanwhile", Sending<CmdDeleteTrain>(kCmdDeleteTrain, [](CmdDeleteTrain& c) { c.train = 99; }),
       kCmdDeleteTrain, P, 0, kTextCommandNoLongerApplies},
      {"the host's own order in a network game",
       [&] {
         OpenSession(kHostId);
         Sending<CmdDeleteTrain>(kCmdDeleteTrain, [](CmdDeleteTrain& c) { c.train = 99; })();
         NetClose();
       },
       kCmdDeleteTrain, P, 0, kTextCommandNoLongerApplies},
      {"a peer's order for a company it does not chair",
       [&] {
         OpenSession(kHostId);
         // The origin decides the sender here: p2 is expected, although p1 is still the current
         // player.
         Sending<CmdSetDividend>(
             kCmdSetDividend, [=](CmdSetDividend& c) { c.company = C1; }, CommandOrigin{kClientId, false})();
         NetClose();
       },
       kCmdSetDividend, static_cast<int32_t>(p2), C, kTextNoLongerChairman},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_Heard.clear();
    c.send();
    // Exactly one: a second notice for the same refusal fails too. Stopping here also keeps
    // g_Heard[0] from being read when nothing was heard.
    ASSERT_EQ(g_Heard.size(), 1u);
    EXPECT_EQ(g_Heard[0].type, c.type);
    EXPECT_EQ(g_Heard[0].player, c.player);
    EXPECT_EQ(g_Heard[0].company, c.company);
    EXPECT_EQ(g_Heard[0].text, c.text);
  }
  // The count is not reset between cases, so this covers the whole table.
  EXPECT_EQ(g_Boxes, 0);
  // A command taken is heard of by no one.
  g_Heard.clear();
  // The same command as in the closed-rule case, now with flag 8 set.
  Sending<CmdSetDividend>(kCmdSetDividend, [=](CmdSetDividend& c) { c.company = C1; })();
  EXPECT_TRUE(g_Heard.empty());
}

}  // namespace
