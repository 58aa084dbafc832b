// The construction commands are checked when they run, on every peer, for
// what the toolbar checks before it sends them: the scenario's switch of the
// tool, and the building types only free-edit places.
#include <gtest/gtest.h>

#include "sim/commands/command_execute.h"
#include "sim/commands/construction_rules.h"
#include "tests/sim/commands/command_world.h"
#include "world/buildings/building_type.h"

namespace {

using cdv_test::CommandWorld;
using cdv_test::MakeCommand;

// Adds one thing to CommandWorld: g_MapEditorFlag, which rows of the test below set and
// CommandWorld::SetUp does not assign itself, goes back to 0 after the test, even when a check has
// failed.
class ConstructionRulesTest : public CommandWorld {
 protected:
  void TearDown() override {
    g_MapEditorFlag = 0;
    CommandWorld::TearDown();
  }
};

// Asks the rule function directly for each row. Refused rows are also run through CommandExecute,
// to show that the executor applies the same rule; allowed rows are not executed.
TEST_F(ConstructionRulesTest, EachCommandAsksItsToolSwitchAndTheFreeEditTypes) {
  const uint32_t company = AddCompany(AddPlayer());
  struct Case {
    const char* what;
    // Index into option_flags of the one switch to clear.
    int flagOff;  // -1: every switch on
    uint32_t freeEdit, editor;
    uint32_t type;
    // Read only for kCmdPlaceBuilding rows; the others carry 0.
    int32_t buildingType;
    int32_t company;
    bool allowed;
  };
  const int32_t own = static_cast<int32_t>(company);
  // The type rows sit on the edges of the ranges: 23 passes in a plain game and 24 does not, while
  // 121 passes in the editor and 122 fails even with free-edit and editor both on.
  const Case cases[] = {
      {"clear", -1, 0, 0, kCmdClearArea, 0, own, true},
      {"clear, bulldozer off", kToolEnableBulldozer, 0, 0, kCmdClearArea, 0, own, false},
      {"clear, no company", -1, 0, 0, kCmdClearArea, 0, 0, false},
      {"clear, no company in free-edit", -1, 1, 0, kCmdClearArea, 0, 0, true},
      {"track", -1, 0, 0, kCmdBuildTrack, 0, own, true},
      {"track, track off", kToolEnableTrack, 0, 0, kCmdBuildTrack, 0, own, false},
      {"track, stations off", kToolEnableStations, 0, 0, kCmdBuildTrack, 0, own, true},
      {"station", -1, 0, 0, kCmdPlaceBuilding, 8, own, true},
      {"station, stations off", kToolEnableStations, 0, 0, kCmdPlaceBuilding, 8, own, false},
      {"station type 23", -1, 0, 0, kCmdPlaceBuilding, 23, own, true},
      {"building 24 in a game", -1, 0, 0, kCmdPlaceBuilding, 24, own, false},
      {"building 121 in a game", -1, 0, 0, kCmdPlaceBuilding, 121, own, false},
      {"building 24 with free-edit", -1, 1, 0, kCmdPlaceBuilding, 24, own, true},
      {"building 121 in the editor", -1, 0, 1, kCmdPlaceBuilding, 121, 0, true},
      {"building 122", -1, 1, 1, kCmdPlaceBuilding, 122, own, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes all five switches for each row, so one cleared by an earlier row does not stay off.
    // With flagOff -1 the comparison holds for every f and all become 1.
    for (int f : {2, 12, 13, 14, 26}) g_GameState.option_flags[f] = f != c.flagOff;
    g_GameState.free_edit = c.freeEdit;
    g_MapEditorFlag = static_cast<int32_t>(c.editor);
    bool allowed = false;
    if (c.type == kCmdClearArea) allowed = ClearAreaAllowed(c.company);
    if (c.type == kCmdBuildTrack) allowed = BuildTrackAllowed(c.company);
    if (c.type == kCmdPlaceBuilding) allowed = PlaceBuildingAllowed(c.company, c.buildingType);
    EXPECT_EQ(allowed, c.allowed);
    // The executor refuses what the rule refuses, before anything else.
    if (!c.allowed) {
      // Starts as true so that only a false returned by CommandExecute can satisfy the check
      // below.
      bool taken = true;
      if (c.type == kCmdClearArea) {
        auto cmd = MakeCommand<CmdClearArea>(kCmdClearArea);
        cmd.company = static_cast<int8_t>(c.company), cmd.x = 10, cmd.y = 10, cmd.radius = 2;
        taken = CommandExecute(&cmd.header);
      } else if (c.type == kCmdBuildTrack) {
        auto cmd = MakeCommand<CmdBuildTrack>(kCmdBuildTrack);
        // Both ends lie inside the 50 x 50 map, so the map's edge is no reason for a refusal.
        cmd.company = static_cast<int8_t>(c.company), cmd.x0 = 5, cmd.y0 = 5, cmd.x1 = 15, cmd.y1 = 5;
        cmd.start_direction = cmd.end_direction = -1, cmd.flags = 2;
        taken = CommandExecute(&cmd.header);
      } else {
        auto cmd = MakeCommand<CmdPlaceBuilding>(kCmdPlaceBuilding);
        cmd.company = static_cast<int8_t>(c.company), cmd.x = 20, cmd.y = 20;
        cmd.building_type = static_cast<uint8_t>(c.buildingType), cmd.style = -1;
        taken = CommandExecute(&cmd.header);
      }
      EXPECT_FALSE(taken);
      EXPECT_TRUE(cdv_test::HandlerCalls().empty());
      // Keeps calls recorded for a failing row from failing the rows after it.
      cdv_test::TraceLog().clear();
    }
  }
  // The last row leaves free_edit at 1, and this fixture's TearDown resets only the editor flag
  // itself.
  g_GameState.free_edit = 0;
}

}  // namespace
