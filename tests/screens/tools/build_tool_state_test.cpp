// The construction tool switch: remembered parameters per group, recall
// codes, the track options the game cannot offer, the overview's company,
// the preview building left behind by the station tool, the refusal of the
// world-editing tools in a network game, and the editor's undo snapshot
// taken only after the old tool's previews are gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_players.h"
#include "scenario/settings.h"
#include "scenario/undo/undo.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/track_laying.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/construction_rules.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "world/buildings/building_placement.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "platform/core/language.h"
#include "net/net_session.h"
#include "tests/screens/main/main_screen_game.h"
#include "world/state/selections.h"

namespace {

std::vector<std::string> g_Calls;

class BuildToolState : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override { return cdv_test::MainWindowItems(); }
  void SetUp() override {
    HeadlessGame::SetUp();
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
    ResetTools();
    g_Calls.clear();
    g_SimTrace = [](const char* call, int32_t a, int32_t) { g_Calls.push_back(std::string(call) + " " + std::to_string(a)); };
  }
  void TearDown() override {
    SetBuildTool(0, 1, -1, -1, -1, -1);
    g_SimTrace = nullptr;
    g_MapEditorFlag = 0;
    g_GameSettings = nullptr;
    ResetTools();
    HeadlessGame::TearDown();
  }
  // The memory lives for the run: every test starts from the initial one.
  static void ResetTools() {
    ToolMemoryAtStart();
    BuildToolMode = 0;
    for (int32_t& p : BuildToolParams) p = 0;
  }
  GameSettings settings_;
};

TEST_F(BuildToolState, AnUnchangedCallChangesNothing) {
  SetBuildTool(4, 0, -1, -1, -1, -1);
  g_Calls.clear();
  const int32_t before[4] = {BuildToolParams[0], BuildToolParams[1], BuildToolParams[2], BuildToolParams[3]};
  SetBuildTool(4, 0, -1, -1, -1, -1);
  SetBuildTool(4, 0, before[0], -1, before[2], -1);
  EXPECT_EQ(BuildToolMode, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(BuildToolParams[k], before[k]);
  EXPECT_TRUE(g_Calls.empty());
}

TEST_F(BuildToolState, RecallCodesReturnToTheGroupsLastModeWithItsMemory) {
  SetBuildTool(3, 0, 4, -1, -1, -1);
  SetBuildTool(0, 0, -1, -1, -1, -1);
  SetBuildTool(102, 0, -1, -1, -1, -1);
  EXPECT_EQ(BuildToolMode, 3);
  EXPECT_EQ(BuildToolParams[0], 4);
  // Modes 1-3 share row 1.
  SetBuildTool(1, 0, -1, -1, -1, -1);
  EXPECT_EQ(BuildToolParams[0], 4);
  struct Case {
    int32_t chosen, code;
  } const cases[] = {{12, 100}, {11, 101}, {2, 102}, {6, 103}, {9, 100}};
  for (const Case& c : cases) {
    SetBuildTool(c.chosen, 0, -1, -1, -1, -1);
    SetBuildTool(0, 0, -1, -1, -1, -1);
    SetBuildTool(c.code, 0, -1, -1, -1, -1);
    EXPECT_EQ(BuildToolMode, c.chosen) << c.code;
  }
}

TEST_F(BuildToolState, TrackOptionsTheGameCannotOfferAreNotRemembered) {
  // No class-2 engine in a new world, no extended track panel in the pack.
  ASSERT_FALSE(TrackElectrificationOffered(g_CurrentCompanyId));
  SetBuildTool(4, 0, -1, 1, -1, 1);
  EXPECT_EQ(BuildToolParams[1], 0);
  EXPECT_EQ(BuildToolParams[3], 0);
  EXPECT_EQ(ToolGroupMemory[4][1], 0);
  EXPECT_EQ(g_TrackOptions[1], 0);
  // The bridge option: beyond the era it falls back to 1.
  struct Case {
    int32_t year;
    int8_t remembered, expected;
  } const cases[] = {{1830, 3, 1}, {1830, 1, 1}, {1850, 2, 2}, {1850, 3, 1}, {1890, 3, 3}};
  for (const Case& c : cases) {
    SetBuildTool(0, 0, -1, -1, -1, -1);
    g_GameState.date.year = c.year;
    ToolGroupMemory[4][2] = c.remembered;
    SetBuildTool(4, 0, -1, -1, -1, -1);
    EXPECT_EQ(BuildToolParams[2], c.expected) << c.year << " " << int{c.remembered};
    EXPECT_EQ(g_TrackOptions[2], c.expected);
  }
}

TEST_F(BuildToolState, TheOverviewOfACompanyNoLongerInPlayShowsTheFirstInPlay) {
  const uint32_t a = cdv_test::AddTestCompany(0), b = cdv_test::AddTestCompany(0);
  SetBuildTool(17, 0, 4, static_cast<int32_t>(b), -1, -1);
  EXPECT_EQ(BuildToolParams[1], static_cast<int32_t>(b));
  EXPECT_EQ(g_OverviewHighlightCompany, static_cast<int32_t>(b));
  GetCompany(b)->active = 0;
  ActiveCompanyRemove(b);
  SetBuildTool(0, 0, -1, -1, -1, -1);
  SetBuildTool(17, 0, 4, static_cast<int32_t>(b), -1, -1);
  EXPECT_EQ(BuildToolParams[1], static_cast<int32_t>(a));
  ActiveCompanyRemove(a);
  SetBuildTool(17, 0, 4, 99, -1, -1);
  EXPECT_EQ(BuildToolParams[1], 0);
  // Leaving the company overview forgets the company.
  SetBuildTool(0, 0, -1, -1, -1, -1);
  EXPECT_EQ(g_OverviewHighlightCompany, 0);
}

TEST_F(BuildToolState, LeavingTheStationToolDeletesItsPreviewBuilding) {
  SetBuildTool(14, 0, -1, -1, -1, -1);
  PreviewBuilding = static_cast<int32_t>(CreateBuilding(20, 20, 8, 1, 0, 0, 0));
  ASSERT_GT(PreviewBuilding, 0);
  const uint32_t id = static_cast<uint32_t>(PreviewBuilding);
  SetBuildTool(7, 0, -1, -1, -1, -1);
  EXPECT_EQ(PreviewBuilding, 0);
  EXPECT_EQ(LiveBuilding(id), nullptr);
  EXPECT_EQ(BuildToolMode, 7);
}

TEST_F(BuildToolState, WorldEditingToolsAreRefusedWithPeers) {
  const int32_t editing[] = {1, 2, 3, 5, 6, 9, 10, 11, 12, 13, 15, 16, 18, 19, 100, 101, 102, 103};
  const int32_t commanded[] = {0, 4, 7, 8, 14, 17};
  for (int32_t mode : editing) EXPECT_FALSE(BuildToolRefused(mode)) << mode;
  cdv_test::OpenTestSession(cdv_test::kInputHostId);
  ASSERT_GT(NetGetPlayerCount(), 1);
  for (int32_t mode : editing) EXPECT_TRUE(BuildToolRefused(mode)) << mode;
  // The tools whose changes travel as commands stay.
  for (int32_t mode : commanded) {
    EXPECT_FALSE(BuildToolRefused(mode)) << mode;
    SetBuildTool(mode, 0, -1, -1, -1, -1);
    EXPECT_EQ(BuildToolMode, mode);
  }
  SetBuildTool(0, 0, -1, -1, -1, -1);
  NetClose();
}

TEST_F(BuildToolState, AnEditorUndoAfterAToolChangeBringsBackNoPreviewBuilding) {
  g_MapEditorFlag = 1;
  settings_.words[kUndoSettingWord] = 1;
  const uint64_t before = PoolUsedCount(g_BuildingPool);
  SetBuildTool(14, 0, -1, -1, -1, -1);
  PreviewBuilding = static_cast<int32_t>(CreateBuilding(20, 20, 8, 1, 0, 0, 0));
  ASSERT_GT(PreviewBuilding, 0);
  // A tool chosen over the preview: the snapshot is taken without it.
  SetBuildTool(9, 0, -1, -1, -1, -1);
  ASSERT_EQ(g_UndoAvailable, 1);
  UndoAction();
  EXPECT_EQ(PoolUsedCount(g_BuildingPool), before);
  for (uint32_t i = 0; Building* b = BuildingNth(i); ++i) EXPECT_EQ(b->preview, 0) << b->id;
}

}  // namespace
