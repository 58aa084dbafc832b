// The builder panels played through the real loop: each panel with its
// choices marked, presses turned into tool changes (a press on the current
// choice silent), the placement list filled once, the territory list making
// territories up to its limit, the overview's cargo grid; and the track
// panel's twelve arrangements checked against their rules.
#include "screens/tools/builder_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "screens/dialogs/message_box.h"
#include "screens/main/map_highlight.h"
#include "screens/tools/build_tools.h"
#include "sim/clock/sim_trace.h"
#include "render/objects/overview_texts.h"
#include "sim/stations/cargo_type.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/buildings/production_table.h"
#include "world/buildings/cargo_query.h"
#include "tests/screens/main/main_screen_game.h"
#include "render/map_view.h"
#include "render/tile_screen.h"
#include "ui/controls/button.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/map/map_grid.h"
#include "world/towns/territory.h"
#include "world/towns/territory_borders.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

std::vector<int32_t> g_Sounds;

class BuilderPanels : public MainScreenGame {
 protected:
  void SetUp() override {
    MainScreenGame::SetUp();
    g_GameState.game_speed = 0;
    CentreOn(26, 20);
    g_Sounds.clear();
    g_SimTrace = [](const char* call, int32_t a, int32_t) {
      if (std::string(call) == "ScreenSound") g_Sounds.push_back(a);
    };
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    MainScreenGame::TearDown();
  }
  static PlayerScript& Tool(PlayerScript& p, int32_t mode, int32_t p1, int32_t p2) {
    return p.Do([=] { SetBuildTool(mode, 1, p1, p2, -1, -1); }).Until([] { return BuilderPanelWindow != nullptr; });
  }
  // The pointer off the panel (its status text gone) before a picture.
  static PlayerScript& Rest(PlayerScript& p) {
    return p.Do([] { cdv_test::PushPointer(6, 500, 200, 0); });
  }
  static ListBox* List(int32_t id) { return static_cast<ListBox*>(UiFindControl(id)); }
  static PlayerScript& PressCell(PlayerScript& p, int32_t x, int32_t y) {
    return p.Do([=] {
      int sx = 0, sy = 0;
      ASSERT_TRUE(CellPoint(x, y, &sx, &sy));
      PlayerScript::ClickAt(sx, sy, 1);
    });
  }
  static bool Marked(int32_t id) {
    Control* c = UiFindControl(id);
    return c && (c->state & 1);
  }
};

// Widths by the columns of choices added, the columns of T2 and T3, and
// what is shown by era and class-2 engine.
TEST(TrackPanelRows, TheTwelveArrangementsFollowTheirRules) {
  for (int ext = 0; ext < 2; ++ext)
    for (int class2 = 0; class2 < 2; ++class2)
      for (int era = 1; era <= 3; ++era) {
        const TrackPanelRow* r = kTrackPanelRows[ext * 6 + class2 * 3 + era - 1];
        SCOPED_TRACE(testing::Message() << "extended " << ext << " class 2 " << class2 << " era " << era);
        const int extras = class2 + (era >= 2 ? 1 : 0);
        const int widths[2][3] = {{222, 195, 167}, {180, 153, 126}};
        const int w = widths[ext][extras];
        const int right = ext ? 605 : 688, left = ext ? 551 : 634;
        for (int block = 0; block < 2; ++block) {
          const TrackPanelRow* b = r + 3 * block;
          EXPECT_EQ(b[0].x, 287 + block * (w + 4));
          EXPECT_EQ(b[0].w, w);
          EXPECT_EQ(b[1].x, b[0].x + 40);
          EXPECT_EQ(b[1].w, w - 82);
          EXPECT_EQ(b[2].x, b[0].x + 10);
          EXPECT_EQ(b[2].w, w - 20);
          for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i].shown, 1);
        }
        // The option blocks end before the first column of choices.
        if (extras) {
          EXPECT_LT(r[3].x + r[3].w, extras == 2 ? left : right);
        }
        for (int i = 6; i < 8; ++i) {
          EXPECT_EQ(r[i].shown, class2);
          EXPECT_EQ(r[i].x, era >= 2 ? left : right);
          EXPECT_EQ(r[i].h, 79);
        }
        for (int i = 8; i < 11; ++i) {
          EXPECT_EQ(r[i].x, right);
          EXPECT_EQ(r[i].shown, era == 3 || (era == 2 && i < 10) ? 1 : 0);
          EXPECT_LE(r[i].y + r[i].h, 685);
        }
        if (era == 2) {
          EXPECT_EQ(r[9].h, 79);
        }
        if (era == 3) {
          EXPECT_EQ(r[8].h + r[9].h + r[10].h, 157);
        }
      }
  // The first, as given: basic, early years, steam only.
  const TrackPanelRow* r = kTrackPanelRows[0];
  EXPECT_EQ(r[1].y, 548);
  EXPECT_EQ(r[2].h, 34);
  EXPECT_EQ(r[10].y, 632);
}

TEST(OverviewCargoGrid, RowsAndHeightByCargoInPlay) {
  const int cases[][3] = {{13, 3, 45}, {21, 4, 39}, {22, 5, 31}, {28, 6, 26}, {6, 1, 45}, {1, 1, 45}};
  for (const auto& c : cases) {
    EXPECT_EQ(OverviewCargoGridRows(c[0]), c[1]) << c[0];
    EXPECT_EQ(OverviewCargoRowHeight(c[0]), c[2]) << c[0];
  }
}

TEST_F(BuilderPanels, StationSizeKeepsTheOrientationAndTheCurrentChoiceIsSilent) {
  int32_t type = -1;
  size_t soundsAfterFirst = 0;
  PlayerScript p;
  // The picture before the pointer rests on a button and its status text.
  Tool(p, kStationToolMode, 11, 0).Picture("builder_panel_station").Click(1815).Do([&] {
    type = BuildToolParams[0];
    soundsAfterFirst = g_Sounds.size();
  });
  p.Click(1815);
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(type, 19);
  EXPECT_EQ(soundsAfterFirst, 1u);
  EXPECT_EQ(g_Sounds.size(), 1u);
  EXPECT_TRUE(Marked(1812));
  EXPECT_FALSE(Marked(1810));
}

TEST_F(BuilderPanels, ThePlacementListIsFilledOnceAndItsRowsChooseTheTool) {
  std::vector<int32_t> first, again;
  PlayerScript p;
  Tool(p, kBuildingToolMode, 30, 0).Do([&] { first = List(2601)->ids; });
  p.Do([] { SetBuildTool(kBuildingToolMode, 1, 40, 0, -1, -1); }).Do([&] { again = List(2601)->ids; });
  EXPECT_TRUE(p.Run());
  ASSERT_EQ(first.size(), 104u);
  EXPECT_EQ(std::vector<int32_t>(first.begin(), first.begin() + 6), (std::vector<int32_t>{-1, -2, -3, -4, -5, -6}));
  EXPECT_EQ(again, first);
  EXPECT_EQ(List(2601)->selected, 6 + static_cast<int>(std::find(first.begin() + 6, first.end(), 16) - first.begin() - 6));
}

// A press on a terrain swatch of the paint and hill panels chooses its
// terrain (the paint panel skips classes 9-11) and marks it.
TEST_F(BuilderPanels, ATerrainSwatchPressChoosesItsTerrain) {
  const struct { int32_t mode, swatch, terrain; } cases[] = {{9, 13, 16}, {9, 2, 2}, {12, 17, 17}, {12, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " swatch " << c.swatch);
    PlayerScript p;
    Tool(p, c.mode, 0, 0).Click(2436 + c.swatch);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(BuildToolParams[1], c.terrain);
    EXPECT_TRUE(Marked(2418 + c.swatch));
    EXPECT_FALSE(Marked(2418));
  }
}

// The list's first rows: the new city, area and label and the tile marks
// in a game and in the map editor, only the river and ground flag in a
// free-edit game.
TEST_F(BuilderPanels, TheListsFirstRowsByKindOfGame) {
  const struct {
    int32_t editor, freeEdit;
    std::vector<int32_t> first;
    size_t rows;
  } cases[] = {{0, 0, {-1, -2, -3, -4, -5, -6}, 104u}, {1, 0, {-1, -2, -3, -4, -5, -6}, 104u}, {0, 1, {-4, -5}, 100u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "editor " << c.editor << " free edit " << c.freeEdit);
    SetBuildTool(0, 1, -1, -1, -1, -1);
    g_MapEditorFlag = c.editor;
    g_GameState.free_edit = static_cast<uint32_t>(c.freeEdit);
    std::vector<int32_t> rows;
    PlayerScript p;
    Tool(p, kBuildingToolMode, 30, 0).Do([&] { rows = List(2601)->ids; });
    EXPECT_TRUE(p.Run());
    ASSERT_GE(rows.size(), c.first.size());
    EXPECT_EQ(std::vector<int32_t>(rows.begin(), rows.begin() + static_cast<long>(c.first.size())), c.first);
    EXPECT_EQ(rows.size(), c.rows);
  }
}

TEST_F(BuilderPanels, AThirtyFirstTerritoryIsMadeAndAThirtySecondRefused) {
  while (PoolUsedCount(g_TerritoryPool) < 30) ASSERT_NE(AddTerritory(), 0u);
  // A press on the list's last row (the new territory's), scrolled to.
  auto pressNew = [](PlayerScript& p) {
    p.Do([] {
       ListBox* l = List(4301);
       ASSERT_NE(l, nullptr);
       ListBoxSetTop(l, ListBoxCount(l) - 7, 0);
     })
        .Do([] {
          Control* c = UiFindControl(4301);
          PlayerScript::ClickAt(c->window->x + c->x + 40, c->window->y + c->y + 4 + 20 * 6 + 9, 1);
        });
  };
  PlayerScript p;
  Tool(p, kTerritoryToolMode, -1, 0);
  pressNew(p);
  p.UntilBox().Click(102).Until([] { return ModalDepth == 0; });
  pressNew(p);
  p.UntilBox().Click(104).Until([] { return ModalDepth == 0; });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(PoolUsedCount(g_TerritoryPool), 31u);
  EXPECT_EQ(BuildToolParams[1], 30);
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[1].find("31"), std::string::npos);
}

// The territory painter paints the territory of the chosen row, or nothing:
// a row remembered from a map with more territories (here on the new
// territory's row) falls back to the first, and with a territory hidden from
// the list each row still paints its own territory.
TEST_F(BuilderPanels, TheTerritoryPainterPaintsTheTerritoryOfItsRow) {
  g_MapEditorFlag = 1;
  while (PoolUsedCount(g_TerritoryPool) < 3) ASSERT_NE(AddTerritory(), 0u);
  const int32_t count = static_cast<int32_t>(PoolUsedCount(g_TerritoryPool));
  struct Case {
    const char* what;
    uint32_t hidden;  // territory id taken off the list, 0 for none
    int32_t row;      // the row the tool remembers
    int32_t painted;  // territory id the press paints
  };
  const Case kCases[] = {
      {"the new territory's row", 0, count, 1},
      {"a row past the list", 0, count + 4, 1},
      {"the second row, the first territory hidden", 1, 1, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id))
      GetTerritory(id)->shown = id != c.hidden;
    PaintTerritoryRect(20, 16, 12, 12, 0);
    PlayerScript p;
    Tool(p, kTerritoryToolMode, 0, c.row);
    Rest(p);
    PressCell(p, 26, 20);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(+MapCellAt(26, 20)->territory, c.painted);
  }
}

// The territory shading and the overview's traffic view go with their tool:
// the next tool (or none, as when the game ends) shows the map unshaded,
// never a shading drawn for the tool before.
TEST_F(BuilderPanels, AToolsMapShadingLeavesWithTheTool) {
  struct Change {
    int32_t mode, p1, next, nextP1;
  };
  const Change kChanges[] = {
      {18, 1, kTrackToolMode, 1}, {18, 1, 1, 3}, {18, 1, 0, 0}, {kOverviewToolMode, 3, kOverviewToolMode, 0}};
  for (const Change& c : kChanges) {
    bool shaded = false;
    PlayerScript p;
    Tool(p, c.mode, c.p1, 0).Do([&] { shaded = MapHighlight != nullptr; });
    p.Do([=] { SetBuildTool(c.next, 1, c.nextP1, 0, -1, -1); });
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(shaded) << c.mode << " to " << c.next;
    EXPECT_EQ(MapHighlight, nullptr) << c.mode << " to " << c.next;
  }
}

TEST_F(BuilderPanels, TheOverviewGridTogglesItsCargo) {
  for (int c = 0; c < kOverviewCargoKinds; ++c) g_GameState.cargo_in_use[c] = 0;
  int inPlay = 0;
  for (int c = 0; c < kOverviewCargoKinds && inPlay < 13; ++c)
    if (CargoTypeGroup(c) == c && static_cast<int32_t>(g_CargoTypes[c].firstYear) <= g_GameState.date.year) {
      g_GameState.cargo_in_use[c] = 1;
      ++inPlay;
    }
  ASSERT_EQ(inPlay, 13);
  int rows = 0, height = 0;
  PlayerScript p;
  Tool(p, kOverviewToolMode, 0, 0).Do([&] {
    rows = OverviewCargoRowCount;
    Control* first = UiFindControl(3702);
    height = first ? first->h : 0;
  });
  p.Click(3701).Click(3703);
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(rows, 13);
  EXPECT_EQ(height, 45);
  EXPECT_EQ(OverviewCargoFlags[OverviewCargoRows[0]] & 1, 1);
  EXPECT_EQ(OverviewCargoFlags[OverviewCargoRows[2]] & 1, 1);
  EXPECT_EQ(OverviewCargoFlags[OverviewCargoRows[1]] & 1, 0);
}

// The overview draws what the grid shows: an industry's label comes onto the
// map with its cargo toggled on, goes with it toggled off, and is underlined
// while the pointer holds the cargo's button.
TEST_F(BuilderPanels, TheMapShowsTheCargoTheGridToggles) {
  int type = -1, cargo = -1;
  for (int t = 0; t < kBuildingTypeCount && type < 0; ++t) {
    if (g_BuildingTypes[t].kind == 0) continue;  // station buildings are not labelled
    for (const ProductionSlot& slot : ProductionRowOf(g_BuildingTypes[t].kind).slots)
      if (slot.output < kOverviewCargoKinds && CargoTypeGroup(slot.output) == slot.output &&
          static_cast<int32_t>(g_CargoTypes[slot.output].firstYear) <= g_GameState.date.year) {
        type = t, cargo = slot.output;
        break;
      }
  }
  ASSERT_GE(type, 0);
  g_GameState.cargo_in_use[cargo] = 1;
  const uint32_t building = CreateBuilding(26, 20, type, 0, 0, 0, 0);
  ASSERT_NE(building, 0u);
  auto view = [] {
    UiUpdateScreen(1, 0);
    const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
    return std::vector<uint16_t>(pixels, pixels + 1024 * 500);
  };
  auto label = [building] {
    char* text = IndustryOverviewText(GetBuilding(building), false);
    const std::string s = text ? text : "";
    std::free(text);
    return s;
  };
  auto row = [cargo] {
    return static_cast<int32_t>(std::find(OverviewCargoRows, OverviewCargoRows + OverviewCargoRowCount, cargo) -
                                OverviewCargoRows);
  };
  auto clickRow = [&] {
    int x = 0, y = 0;
    ASSERT_TRUE(cdv_test::ControlCentre(3701 + row(), &x, &y));
    PlayerScript::ClickAt(x, y, 1);
  };
  std::vector<uint16_t> hidden, shown, hiddenAgain;
  std::string held, shownText;
  PlayerScript p;
  Tool(p, kOverviewToolMode, 0, 0).Do([&] {
    ASSERT_LT(row(), OverviewCargoRowCount);
    EXPECT_EQ(label(), "");
  });
  Rest(p).Do([&] { hidden = view(); });
  p.Do(clickRow);
  p.Do([&] { held = label(); });
  Rest(p).Do([&] {
    shown = view();
    shownText = label();
  });
  p.Do(clickRow);
  Rest(p).Do([&] { hiddenAgain = view(); });
  EXPECT_TRUE(p.Run());
  std::string name = GetText(g_CargoNameTexts[cargo]);
  name[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(name[0])));
  name = "[C10]" + name;
  EXPECT_EQ(shownText.rfind("{" + name, 0), 0u) << shownText;
  EXPECT_EQ(held.rfind("{[u1]" + name, 0), 0u) << held;
  EXPECT_NE(shown, hidden);
  EXPECT_EQ(hiddenAgain, hidden);
  EXPECT_EQ(label(), "");
}

}  // namespace

namespace {

// Each of the other panels once, as the player sees it, in RGB565 and in
// 8-bit colour; the station and the track panel are pictured in RGB565 by
// the station test and the main screen's track preview. Each colour depth
// in a suite of its own, so that every picture is taken in a screen fresh
// from start.
struct PanelPicture {
  int32_t mode, p1, p2;
  const char* picture;
  bool eightBitOnly;
};
const PanelPicture kPanelPictures[] = {
    {7, 40, 0, "builder_panel_placement", false},
    {5, 2, 0, "builder_panel_trees", false},
    {18, 1, 0, "builder_panel_territory", false},
    {1, 3, 0, "builder_panel_heights", false},
    {12, 1, 4, "builder_panel_hills", false},
    {8, 1, 0, "builder_panel_clear", false},
    {10, 2, 6, "builder_panel_fill", false},
    {17, 0, 0, "builder_panel_overview", false},
    {kStationToolMode, 11, 0, "builder_panel_station", true},
    {kTrackToolMode, 1, 0, "builder_panel_track", true},
};

class BuilderPanelPictures : public BuilderPanels {
 protected:
  void PictureEveryPanel(bool eightBit) {
    for (int c = 0; c < kOverviewCargoKinds; ++c) g_GameState.cargo_in_use[c] = c < 20 ? 1 : 0;
    PlayerScript p;
    for (const PanelPicture& panel : kPanelPictures)
      if (eightBit || !panel.eightBitOnly)
        Tool(p, panel.mode, panel.p1, panel.p2).Picture(std::string(panel.picture) + (eightBit ? "_8bit" : ""));
    EXPECT_TRUE(p.Run());
  }
};

TEST_F(BuilderPanelPictures, EveryOtherPanel) { PictureEveryPanel(false); }

// Under the main screen's palette (1).
class BuilderPanelPicturesEightBit : public BuilderPanelPictures {};

TEST_F(BuilderPanelPicturesEightBit, EveryPanel) {
  cdv_test::UseEightBitScreen(1);
  UiInvalidateScreen();
  PictureEveryPanel(true);
}

}  // namespace

namespace {

// The extended track panel, where the pack has it: narrower option blocks
// and the line modes.
class ExtendedTrackPanel : public BuilderPanels {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MainWindowItems();
    items.push_back("bpaddtr2.win");
    return items;
  }
};

TEST_F(ExtendedTrackPanel, TheLineModesChooseTheFourthParameter) {
  int32_t mode = -1, blockWidth = 0;
  PlayerScript p;
  Tool(p, kTrackToolMode, 1, 0).Do([&] {
    Control* c = UiFindControl(2200);
    blockWidth = c ? c->w : 0;
  });
  p.Click(2230).Do([&] { mode = BuildToolParams[3]; });
  Rest(p).Picture("builder_panel_track_extended");
  EXPECT_TRUE(p.Run());
  // Early years, steam only: the widest of the extended blocks.
  EXPECT_EQ(blockWidth, 180);
  EXPECT_EQ(mode, 2);
  EXPECT_TRUE(Marked(2224));
}

// Each one-step button draws in its caption the direction of the piece it
// lays on the screen, at either kind of view rotation: the piece from the
// hovered cell goes upright, rising, level or falling as the button says.
TEST_F(ExtendedTrackPanel, TheOneStepButtonsNameTheDirectionOfTheirPiece) {
  // The screen direction of the piece from the anchor to its end.
  auto pieceDirection = [] {
    MapView* v = MapViewOfData(FindGameViewData());
    int ax = 0, ay = 0, ex = 0, ey = 0;
    TileToScreen(v, TrackDrag.anchorX, TrackDrag.anchorY, 32, 32, &ax, &ay);
    TileToScreen(v, TrackDrag.endX, TrackDrag.endY, 32, 32, &ex, &ey);
    const int dx = ex - ax, dy = ey - ay;
    if (std::abs(dx) * 4 < std::abs(dy)) return '|';
    if (std::abs(dy) * 4 < std::abs(dx)) return '-';
    return (dx > 0) == (dy < 0) ? '/' : '\\';
  };
  for (int rotation = 0; rotation < 2; ++rotation) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "rotation " << rotation << " button " << 2230 + k);
      char laid = 0, named = 0;
      PlayerScript p;
      Tool(p, kTrackToolMode, 1, 0).Do([=] {
        RotateViewBy(FindGameViewData(), rotation);
        CentreOn(26, 20);
      });
      p.Click(2230 + k);
      // Over one cell and then another: the second is hovered.
      for (const int cx : {24, 26})
        p.Do([cx] {
          int x = 0, y = 0;
          ASSERT_TRUE(CellPoint(cx, 20, &x, &y));
          cdv_test::PushPointer(6, x, y, 0);
        });
      p.Do([&] {
        const Button* b = static_cast<const Button*>(UiFindControl(2230 + k));
        ASSERT_TRUE(b && b->caption && *b->caption);
        named = b->caption[std::strlen(b->caption) - 1];
        ASSERT_EQ(TrackDrag.anchorX, 26);
        laid = pieceDirection();
      });
      p.Do([=] {
        SetBuildTool(0, 1, -1, -1, -1, -1);
        RotateViewBy(FindGameViewData(), -rotation);
      });
      EXPECT_TRUE(p.Run());
      EXPECT_EQ(BuildToolMode, 0);
      EXPECT_EQ(laid, named);
    }
  }
}

}  // namespace
