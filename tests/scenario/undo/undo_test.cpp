// Undo and redo in the map editor.
#include "scenario/undo/undo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "tests/scenario/files/saved_game.h"
#include "tests/support/world_hash.h"
#include "economy/company.h"
#include "world/buildings/building_placement.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/towns/city.h"
#include "world/track/track_build.h"

using namespace cdv_test;

namespace {
int g_Editor = 1;
int g_Button = -1;
int g_Messages = 0;

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(saved.ok) << saved.game.failure;
    g_UndoAvailable = g_RedoAvailable = 0;
    g_Editor = 1;
    g_Button = -1;
    g_Messages = 0;
    g_FileNotices.editorActive = [] { return g_Editor; };
    g_FileNotices.undoButton = [](int state) { g_Button = state; };
    g_FileNotices.message = [](int32_t, const char*) { ++g_Messages; };
    g_GameSettings->words[kUndoSettingWord] = 1;
    std::strcpy(g_GameFileHeader.name, "Lakeside");
  }
  void TearDown() override {
    g_FileNotices = FileNotices();
    g_UndoAvailable = g_RedoAvailable = 0;
  }
  // An editing step: the tool takes its snapshot, then the map changes.
  void EditStep() {
    UndoSnapshot();
    g_MapCells[5].b3 ^= 0x10;
  }
  // The world as a snapshot of it leaves it: a save sets the header's file
  // hash and fields, under the map's own name.
  uint64_t HashAsSnapshot(const char* name) {
    char kept[31];
    std::memcpy(kept, g_GameFileHeader.name, sizeof kept);
    SaveGame(name, 1);
    std::memcpy(g_GameFileHeader.name, kept, sizeof kept);
    return WorldFullHash();
  }
  std::string Name() const { return std::string(g_GameFileHeader.name, strnlen(g_GameFileHeader.name, 31)); }
  SavedGame saved{0};
};
}  // namespace

// Undo brings back the world before the step exactly, redo the world after
// it; then the button is inactive. The map keeps its name throughout.
TEST_F(Undo, UndoThenRedoReturnsToTheStateAfterTheStep) {
  UndoSnapshot();
  const uint64_t before = WorldFullHash();
  g_MapCells[5].b3 ^= 0x10;
  UndoSnapshot();  // a second step replaces the snapshot
  const uint64_t beforeSecond = WorldFullHash();
  g_MapCells[6].b3 ^= 0x10;
  const uint64_t after = HashAsSnapshot("Redo");
  EXPECT_NE(before, beforeSecond);
  EXPECT_EQ(g_Button, 1);

  UndoAction();
  EXPECT_EQ(WorldFullHash(), beforeSecond);
  EXPECT_EQ(Name(), "Lakeside");
  EXPECT_EQ(g_UndoAvailable, 0);
  EXPECT_EQ(g_RedoAvailable, 1);
  EXPECT_EQ(g_Button, 2);

  RedoAction();
  EXPECT_EQ(Name(), "Lakeside");
  EXPECT_EQ(g_RedoAvailable, 0);
  EXPECT_EQ(g_Button, 0);
  EXPECT_EQ(WorldFullHash(), after);
}

// Outside the editor nothing happens and the button is not touched.
TEST_F(Undo, OutsideTheEditorNothingHappens) {
  g_Editor = 0;
  const uint64_t before = WorldFullHash();
  EditStep();
  UndoAction();
  RedoAction();
  UndoSetEnabled();
  EXPECT_EQ(g_UndoAvailable, 0);
  EXPECT_EQ(g_RedoAvailable, 0);
  EXPECT_EQ(g_Button, -1);
  EXPECT_EQ(g_Messages, 0);
  g_MapCells[5].b3 ^= 0x10;
  EXPECT_EQ(WorldFullHash(), before);
}

// With the setting off a step takes no snapshot; an undo then only says so
// (and keeps the present state as the redo snapshot).
TEST_F(Undo, WithTheSettingOffNoSnapshotIsTaken) {
  g_GameSettings->words[kUndoSettingWord] = 0;
  EditStep();
  EXPECT_EQ(g_UndoAvailable, 0);
  EXPECT_EQ(g_Button, 0);
  const uint64_t present = HashAsSnapshot("Redo");
  UndoAction();
  EXPECT_EQ(g_Messages, 1);
  EXPECT_EQ(g_RedoAvailable, 1);
  EXPECT_EQ(WorldFullHash(), present);
  // Switching the setting on takes a snapshot; off again drops both.
  g_GameSettings->words[kUndoSettingWord] = 1;
  UndoSetEnabled();
  EXPECT_EQ(g_UndoAvailable, 1);
  EXPECT_EQ(g_RedoAvailable, 0);
  g_GameSettings->words[kUndoSettingWord] = 0;
  UndoSetEnabled();
  EXPECT_EQ(g_UndoAvailable, 0);
  EXPECT_EQ(g_Button, 0);
}

// Each kind of editing step is taken back exactly by one undo, and the
// redo after it gives the edited world again.
TEST_F(Undo, EachKindOfStepIsUndoneExactly) {
  const int32_t cx = g_MapWidth / 2, cy = g_MapHeight / 2;
  const Company* first = ActiveCompanyNth(0);
  const int32_t company = first ? static_cast<int32_t>(first->id) : 0;
  struct Case {
    const char* what;
    void (*edit)(int32_t x, int32_t y, int32_t company);
  } const cases[] = {
      {"terrain", [](int32_t x, int32_t y, int32_t) { SetVertexHeight(y * (g_MapWidth + 1) + x, 40, 0); }},
      {"track",
       [](int32_t x, int32_t y, int32_t c) { BuildTrack(c, x - 12, y - 12, x - 4, y - 12, -1, -1, 0, 1, 0, 0); }},
      {"city", [](int32_t x, int32_t y, int32_t) { CityCreateAt(x + 9, y + 9); }},
      {"building", [](int32_t x, int32_t y, int32_t) { CreateBuilding(x - 9, y + 9, 8, 0, 0, 0, 0); }},
      {"settings",
       [](int32_t, int32_t, int32_t) {
         g_GameFileHeader.start_year += 7;
         std::strcpy(g_GameFileHeader.description, "Changed");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UndoSnapshot();
    const uint64_t before = WorldFullHash();
    c.edit(cx, cy, company);
    const uint64_t edited = HashAsSnapshot("Redo");
    ASSERT_NE(edited, before);
    UndoAction();
    EXPECT_EQ(WorldFullHash(), before);
    EXPECT_EQ(Name(), "Lakeside");
    RedoAction();
    EXPECT_EQ(WorldFullHash(), edited);
  }
}

// A map loaded or a new one made replaces the world the snapshots were taken
// of: both are dropped, the button goes inactive and an undo only says there
// is nothing to undo (it must not bring the other map back under this one's
// name, where a save would write it over this map's file).
TEST_F(Undo, AnotherMapLoadedOrMadeDropsTheSnapshots) {
  ASSERT_TRUE(SaveMap("Other"));
  struct Case {
    const char* what;
    bool undoneFirst;  // redo only, else undo only, before the map comes
    bool (*replace)();
  } const cases[] = {
      {"map loaded, undo kept", false, [] { return LoadMap("Other"); }},
      {"map loaded, redo kept", true, [] { return LoadMap("Other"); }},
      {"new map", false, [] { return NewBlankMap(64, 64, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditStep();
    if (c.undoneFirst) UndoAction();
    ASSERT_TRUE(g_UndoAvailable || g_RedoAvailable);
    ASSERT_TRUE(c.replace());
    EXPECT_EQ(g_UndoAvailable, 0);
    EXPECT_EQ(g_RedoAvailable, 0);
    EXPECT_EQ(g_Button, 0);
    const std::string name = Name();
    const uint64_t present = HashAsSnapshot("Redo");
    const int messages = g_Messages;
    UndoAction();
    EXPECT_EQ(g_Messages, messages + 1);
    EXPECT_EQ(WorldFullHash(), present);
    EXPECT_EQ(Name(), name);
  }
}
