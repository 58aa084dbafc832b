// The small dialogs on the message box, played by script: the tip of the
// day with its next button and check box, the tutorial hints and the
// locator box.
#include "screens/dialogs/small_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "engine/display_colours.h"
#include "engine/pack_item_names.h"
#include "render/render_cache.h"
#include "tests/support/headless_game.h"
#include "ui/controls/list_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/ui_manager.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"

namespace {

using cdv_test::PlayerScript;

uint32_t Word(size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(g_GameSettings) + at, sizeof v);
  return v;
}
void SetWord(size_t at, uint32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(g_GameSettings) + at, &v, sizeof v); }
uint8_t& Seen(int n) { return reinterpret_cast<uint8_t*>(g_GameSettings)[502 + n]; }

class SmallDialogs : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    items.push_back("eventset.imb");
    items.push_back("statnsym.imb");
    items.push_back("tbbuillb.imb");
    items.push_back("trainbuy.imb");
    items.push_back(kFlatColour16Name);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    // The kit's flat terrain colours, which the small maps paint with.
    FlatColourTableLoad();
    NoiseTilesBuild();
    LoadSettings();  // the defaults: tips and hints on
    TipOrHintShown = 0;
  }
  void TearDown() override {
    TipOrHintShown = 0;
    FreeSettings();
    HeadlessGame::TearDown();
  }
};

TEST_F(SmallDialogs, NextTipShowsEveryTipAndStartsAgain) {
  SetWord(459, 0);
  std::vector<std::string> tips;
  std::vector<int> heights;
  PlayerScript p;
  for (int i = 0; i < 10; ++i) {
    p.UntilBox().Do([&] {
      tips.push_back(cdv_test::ControlText(101));
      heights.push_back(CurrentMessageBox()->h);
    });
    if (i == 0) p.Picture("tip_of_the_day");
    p.Key(i < 9 ? 'n' : 27);
  }
  ShowTipOfTheDay();
  EXPECT_TRUE(p.Done());
  ASSERT_EQ(tips.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_NE(tips[i].find(GetText(2440 + i % 9)), std::string::npos) << i;
  EXPECT_EQ(Word(459), 10u);
  // Tips of one line and of several open boxes of one size.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(heights[i], heights[0]) << i;
  // Once a run.
  ShowTipOfTheDay();
  EXPECT_EQ(Word(459), 10u);
}

TEST_F(SmallDialogs, UncheckingTheBoxSwitchesTipsOffButTheLoopGoesOn) {
  PlayerScript p;
  p.UntilBox().Click(127).Key('n').UntilBox().Key(13);
  ShowTipOfTheDay();
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(Word(455), 0u);
}

TEST_F(SmallDialogs, HintsShowOnTheSetUpScreenOnceAndAreLeftAloneElsewhere) {
  g_CurrentScreenMode = 1;  // a map that is not the tutorial's
  ShowTutorialHint(4);
  EXPECT_EQ(Seen(4), 0);
  g_CurrentScreenMode = 11;
  PlayerScript p;
  p.UntilBox().Picture("tutorial_hint").Key(13);
  ShowTutorialHint(4);
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(Seen(4), 1);
  EXPECT_EQ(TipOrHintShown, 1);
  // Seen: not again; numbers outside 0..18 do nothing.
  for (int n : {4, -1, 19, 400}) ShowTutorialHint(n);
  // The last unseen hint switches hints off.
  for (int n = 0; n < 19; ++n) Seen(n) = n != 7;
  PlayerScript q;
  q.UntilBox().Key(13);
  ShowTutorialHint(7);
  EXPECT_EQ(Word(463), 0u);
  g_CurrentScreenMode = 1;
}

// The first terrain type of a class.
uint16_t TypeOfClass(int cls) {
  for (int t = 0; t < kTerrainTypeCount; ++t)
    if (TerrainTypeClass[t] == cls) return static_cast<uint16_t>(t);
  return 0;
}

TEST_F(SmallDialogs, TheLocatorMarksThePlaceOnTheWholeMap) {
  // A lake and a band of another ground, so the map shows the place.
  const uint16_t water = TypeOfClass(kTerrainWater), other = TypeOfClass(3);
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) {
      const int dx = x - 18, dy = y - 44;
      if (dx * dx + dy * dy < 90) MapCellSetTerrain(*MapCellAt(x, y), water);
      else if (x + y > 70 && x + y < 82) MapCellSetTerrain(*MapCellAt(x, y), other);
    }
  // A hill in the north-east, lit as the renderer lights the ground.
  for (int y = 0; y <= g_MapHeight; ++y)
    for (int x = 0; x <= g_MapWidth; ++x) {
      const int d = std::abs(x - 48) + std::abs(y - 14);
      g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(d < 12 ? (12 - d) * 12 : 0);
    }
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) TileComputeSlopeShade(x, y);
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) TileAverageVertexShades(x, y);
  PlayerScript p;
  p.UntilBox().Picture("locator").Key(13);
  PickStationSymbol("The new station is here.", 40, 20);
  EXPECT_TRUE(p.Done());
}

TEST_F(SmallDialogs, ThePickerSortsItsListAndGivesTheChosenEntrysIndex) {
  const char* const texts[] = {"b", "A", "c"};
  std::vector<std::string> rows;
  int result = -5;
  PlayerScript p;
  p.UntilBox()
      .Do([&] {
        ListBox* list = static_cast<ListBox*>(UiFindControl(116));
        for (int i = 0; i < ListBoxCount(list); ++i) rows.push_back(list->texts[static_cast<size_t>(i)]);
      })
      .Picture("list_picker")
      .Key(13);
  EXPECT_EQ(ShowListPicker("Which town?", 2, 3, texts, -1, &result, 1), 102);
  EXPECT_EQ(rows, (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(result, 1);  // row 0 is A, entry 1 of the caller's array
  // Preselected c; an empty picker leaves the result alone.
  PlayerScript q;
  q.UntilBox().Key(13).UntilBox().Key(13);
  EXPECT_EQ(ShowListPicker("Which town?", 2, 3, texts, 2, &result, 0), 102);
  EXPECT_EQ(result, 2);
  result = -5;
  EXPECT_EQ(ShowListPicker("Nothing to choose", 2, 0, texts, -1, &result, 1), 102);
  EXPECT_EQ(result, -5);
}

}  // namespace
