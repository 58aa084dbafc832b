/*
 * Checks that suspending the build tool puts plain track settings in place and clears the preview,
 * and that resuming gives the settings back and asks for the preview again. Six globals carry the
 * settings, and the tests compare them as one value. The request shows in two ways: a rebuild flag
 * set to -1, and a pointer move caught by a handler that stands in for the default one. Suspend
 * and resume nest, so each suspend needs its resume.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "screens/tools/build_tools.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "world/buildings/building.h"
#include "world/buildings/industry_tables.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/track/track_build.h"
#include "world/track/track_cost.h"

namespace {

// Records the messages the windows are offered; the main map view takes
// pointer moves when asked to.
int g_Routed = 0;
UiMessage g_LastRouted{};
bool g_MapViewTakesMoves = false;
int RecordingHandler(UiMessage* msg) {
  ++g_Routed;
  // The answer is written before the copy is taken, so g_LastRouted shows the 253 too.
  if (g_MapViewTakesMoves && msg->code == 6) msg->a = 253;
  g_LastRouted = *msg;
  return 1;
}

struct ToolWords {
  int32_t company, single, electrified, bridge, piece, electrification;
};
ToolWords Words() {
  return {g_TrackBuildCompany, g_TrackSingleTrack, g_TrackElectrified, g_TrackBridgeType, g_TrackPieceCost,
          g_TrackElectrificationCost};
}
void SetWords(const ToolWords& w) {
  g_TrackBuildCompany = w.company;
  g_TrackSingleTrack = w.single;
  g_TrackElectrified = w.electrified;
  g_TrackBridgeType = w.bridge;
  g_TrackPieceCost = w.piece;
  g_TrackElectrificationCost = w.electrification;
}
// Comparing bytes works because the struct is six int32_t with no padding between them.
bool operator==(const ToolWords& a, const ToolWords& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class BuildToolSuspension : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldPoolsCreate();
    savedHandler = g_UiGameHooks.defaultHandler;
    g_UiGameHooks.defaultHandler = RecordingHandler;
    g_Routed = 0;
    g_MapViewTakesMoves = false;
    g_UiCursor = &cursor;
    cursor.x = 412;
    cursor.y = 305;
    PreviewBuilding = g_PreviewBuildingRebuild = g_TrackPreviewRebuild = g_ToolHoverTimer = 0;
    g_TrackPreviewShown = 0;
    // kSimulation expects an electrification cost of 6000, which is this base.
    g_TrackElectrificationBase = 6000;
    SetWords(kPlayers);
  }
  void TearDown() override {
    // The cursor is a member of the fixture and dies with it, so the global must not keep pointing
    // at it.
    g_UiCursor = nullptr;
    g_UiGameHooks.defaultHandler = savedHandler;
    g_TrackElectrificationBase = 8000;
    WorldPoolsDestroy();
  }
  static constexpr ToolWords kPlayers = {3, 1, 1, 4, 2380, 9100};
  static constexpr ToolWords kSimulation = {0, 0, 0, 1, 2000, 6000};
  int (*savedHandler)(UiMessage*) = nullptr;
  Cursor cursor{};
};

TEST_F(BuildToolSuspension, WithoutPreviewOnlyTheSettingsChange) {
  BuildToolSuspend();
  EXPECT_EQ(BuildToolSuspendDepth(), 1);
  EXPECT_TRUE(Words() == kSimulation);
  BuildToolResume();
  EXPECT_EQ(BuildToolSuspendDepth(), 0);
  EXPECT_TRUE(Words() == kPlayers);
  EXPECT_EQ(g_Routed, 0);
  EXPECT_EQ(g_ToolHoverTimer, 0);
}

TEST_F(BuildToolSuspension, TrackPreviewIsClearedAndRebuiltAtThePointer) {
  g_TrackPreviewShown = 1;
  g_TrackPreviewRect[0] = 10, g_TrackPreviewRect[1] = 11, g_TrackPreviewRect[2] = 14, g_TrackPreviewRect[3] = 12;
  TrackDragActive = 1;
  TrackDrag = {10, 11, 2, 14, 12, 3};
  BuildToolSuspend();
  EXPECT_EQ(g_TrackPreviewShown, 0);
  // A minimum of 9999 with a maximum of -1 marks the rectangle as empty.
  EXPECT_EQ(g_TrackPreviewRect[0], 9999);
  EXPECT_EQ(g_TrackPreviewRect[2], -1);
  TrackDragActive = 0;  // the simulation may disturb the tool meanwhile
  TrackDrag = {-1, -1, 0, -1, -1, 0};
  BuildToolResume();
  EXPECT_EQ(TrackDragActive, 1);
  EXPECT_EQ(TrackDrag.anchorX, 10);
  EXPECT_EQ(TrackDrag.endY, 12);
  EXPECT_EQ(TrackDrag.endDir, 3);
  EXPECT_EQ(g_TrackPreviewRebuild, -1);
  EXPECT_EQ(g_PreviewBuildingRebuild, 0);
  // Exactly one move is sent, at the cursor position set in SetUp, so the preview comes back where
  // the pointer is.
  ASSERT_EQ(g_Routed, 1);
  EXPECT_EQ(g_LastRouted.code, 6u);
  EXPECT_EQ(g_LastRouted.x, 412);
  EXPECT_EQ(g_LastRouted.y, 305);
  // The timer is set only when a preview is asked back; without one it stays 0.
  EXPECT_EQ(g_ToolHoverTimer, -100);
  EXPECT_TRUE(Words() == kPlayers);
}

TEST_F(BuildToolSuspension, PreviewBuildingIsDeletedAndAskedBack) {
  Building b;
  std::memset(&b, 0, sizeof b);
  // The pool id doubles as the sign that a preview building exists, and 0 means none.
  PreviewBuilding = static_cast<int32_t>(PoolAlloc(g_BuildingPool, &b));
  g_TrackPreviewShown = 1;  // the preview building takes precedence on resume
  g_TrackPreviewRebuild = 0;
  g_MapViewTakesMoves = true;
  BuildToolSuspend();
  EXPECT_EQ(PreviewBuilding, 0);
  EXPECT_EQ(PoolUsedCount(g_BuildingPool), 0u);
  BuildToolResume();
  EXPECT_EQ(g_PreviewBuildingRebuild, -1);
  EXPECT_EQ(g_TrackPreviewRebuild, 0);
  EXPECT_EQ(g_Routed, 1);
  EXPECT_EQ(g_LastRouted.a, 253u);
}

TEST_F(BuildToolSuspension, NestedPairsGiveBackThePlayersSettings) {
  BuildToolSuspend();
  // Bridge type goes 4, then 1 on the outer suspend, then 3 here. The inner pair saves and returns
  // 3, and the outer resume returns the player's 4.
  g_TrackBridgeType = 3;  // a command inside the bracket changes a setting
  BuildToolSuspend();
  EXPECT_EQ(BuildToolSuspendDepth(), 2);
  BuildToolResume();
  EXPECT_EQ(g_TrackBridgeType, 3);
  BuildToolResume();
  EXPECT_TRUE(Words() == kPlayers);
  BuildToolResume();  // unpaired: nothing to give back
  EXPECT_EQ(BuildToolSuspendDepth(), 0);
  EXPECT_TRUE(Words() == kPlayers);
}

}  // namespace
