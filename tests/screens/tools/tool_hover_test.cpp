// What a pointer moving over the map does in each tool, driven by input
// events through the real message loop: previews that leave the world as it
// was, brush strokes applied once per cell, the held clear tool's commands,
// the raise drag and its ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "economy/company_accounts.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/text/text_layout.h"
#include "platform/core/bitmap_record.h"
#include "platform/core/language.h"
#include "platform/core/pixel_convert.h"
#include "screens/main/map_highlight.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/terrain_brushes.h"
#include "sim/commands/command_record.h"
#include "sim/commands/construction_rules.h"
#include "sim/stations/station.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/ground_art.h"
#include "tests/support/world_hash.h"
#include "ui/controls/mini_map.h"
#include "ui/controls/text_edit.h"
#include "ui/cursor.h"
#include "ui/input/input_queue.h"
#include "ui/status_line.h"
#include "ui/ui_repaint.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_tags.h"
#include "world/state/object_pools.h"
#include "world/terrain/area_clearing.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_tools.h"
#include "world/track/track.h"
#include "world/track/track_build.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

constexpr uint32_t kMove = 6, kPress = 2, kRelease = 3, kHeld = 0x400;
constexpr int32_t kHouseType = 29;

class ToolHover : public MainScreenGame {
 protected:
  // With the kit's flat colours the overview map's ground is not black, the
  // colour of the company's own track there.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MainScreenGame::Items();
    items.push_back("flatc16.dat");
    return items;
  }
  void SetUp() override {
    MainScreenGame::SetUp();
    g_GameState.game_speed = 0;
    CentreOn(26, 20);
  }
  // One pointer event over a cell (with an offset in pixels), as a step of
  // its own.
  // The centres of the clearing commands sent, in order.
  static std::vector<std::pair<int16_t, int16_t>> ClearCentres() {
    std::vector<std::pair<int16_t, int16_t>> centres;
    for (size_t i = 0; i < commands().size(); ++i) {
      if (CommandType(i) != kCmdClearArea) continue;
      CmdClearArea c;
      EXPECT_EQ(commands()[i].size(), sizeof c);
      if (commands()[i].size() != sizeof c) continue;
      std::memcpy(&c, commands()[i].data(), sizeof c);
      const int16_t radius = c.radius, x = c.x, y = c.y;
      EXPECT_EQ(radius, 0);
      centres.emplace_back(x, y);
    }
    return centres;
  }
  static PlayerScript& Point(PlayerScript& script, int32_t cx, int32_t cy, uint32_t type, uint32_t flags, int dx = 0,
                             int dy = 0) {
    return script.Do([=] {
      int x = 0, y = 0;
      ASSERT_TRUE(CellPoint(cx, cy, &x, &y));
      cdv_test::PushPointer(type, x + dx, y + dy, flags);
    });
  }
  static PlayerScript& Tool(PlayerScript& script, int32_t mode, int32_t p1, int32_t p2) {
    return script.Do([=] { SetBuildTool(mode, 1, p1, p2, -1, -1); });
  }
  // The world without the frame tick's own millisecond counts.
  static uint64_t Hash() {
    const uint32_t ms[2] = {g_GameState.accumulated_ms, g_GameState.last_step_ms};
    g_GameState.accumulated_ms = g_GameState.last_step_ms = 0;
    const uint64_t h = cdv_test::WorldFullHash();
    g_GameState.accumulated_ms = ms[0];
    g_GameState.last_step_ms = ms[1];
    return h;
  }
  static std::vector<std::pair<std::string, uint64_t>> Parts() {
    const uint32_t ms[2] = {g_GameState.accumulated_ms, g_GameState.last_step_ms};
    g_GameState.accumulated_ms = g_GameState.last_step_ms = 0;
    auto p = cdv_test::WorldFullHashParts();
    g_GameState.accumulated_ms = ms[0];
    g_GameState.last_step_ms = ms[1];
    return p;
  }
  static void ExpectSameParts(const std::vector<std::pair<std::string, uint64_t>>& a,
                              const std::vector<std::pair<std::string, uint64_t>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].second, b[i].second) << a[i].first;
  }
};

// A peer hovering the station and building tools keeps the world of one
// that never did: pools, hints, counts and highlight bytes alike.
TEST_F(ToolHover, PlacementPreviewsLeaveTheWorldAsItWas) {
  const auto before = Parts();
  PlayerScript script;
  script.Click(208).Do([] { ASSERT_EQ(BuildToolMode, kStationToolMode); });
  for (int32_t x : {16, 17, 22, 30}) Point(script, x, 20, kMove, 0);
  script.Do([] {
    EXPECT_GT(PreviewBuilding, 0);
    EXPECT_EQ(HoverTile.x, 30);
  });
  Tool(script, kBuildingToolMode, 40, 0);
  for (int32_t x : {18, 24}) Point(script, x, 24, kMove, 0);
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(PreviewBuilding, 0);
  ExpectSameParts(Parts(), before);
}

TEST_F(ToolHover, AFootprintOffTheMapShowsTheRefusedCursorAndNoPreview) {
  int32_t type = 24;
  while (type < kBuildingTypeCount && FootprintFitsMap(0, 0, type)) ++type;
  ASSERT_LT(type, kBuildingTypeCount);
  PlayerScript script;
  Tool(script, kBuildingToolMode, type, 0);
  script.Do([] { CentreOn(1, 1); });
  Point(script, 0, 0, kMove, 0);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(PreviewBuilding, 0);
  EXPECT_EQ(HoverTile.x, -1);
  EXPECT_EQ(g_UiCursor->current, 22);
}

// The overview map's pixel of a cell's feature block.
uint32_t OverviewPixelOf(int32_t cellX, int32_t cellY) {
  const MiniMap* m = static_cast<MiniMap*>(UiFindControl(269));
  if (!m || !m->window) return 0;
  const int32_t ox = static_cast<int32_t>(m->originX), oy = static_cast<int32_t>(m->originY);
  const int32_t sx = m->pixelsPerCellX, sy = m->pixelsPerCellY;
  const int64_t x = m->window->x + m->x + ((sx - 1) >> 16) / 2 - static_cast<int64_t>(ox) * sx / 65536 +
                    ((static_cast<int64_t>(cellX) * sx) >> 16);
  const int64_t y = m->window->y + m->y + ((sy - 1) >> 16) / 2 - static_cast<int64_t>(oy) * sy / 65536 +
                    ((static_cast<int64_t>(cellY) * sy) >> 16);
  const size_t i = static_cast<size_t>(y) * ScreenBitmap.width + static_cast<size_t>(x);
  return BitmapIs8Bit(&ScreenBitmap) ? static_cast<const uint8_t*>(ScreenBitmap.pixels)[i]
                                     : static_cast<const uint16_t*>(ScreenBitmap.pixels)[i];
}

// A river or ground flag drawn by a press or with the button held shows on
// the overview map as it is drawn, not at the next scroll.
TEST_F(ToolHover, RiversAndGroundFlagsShowOnTheOverviewMapAsDrawn) {
  struct Case {
    int32_t mode, y;
    uint32_t colour;  // the feature's colour on the overview map
  };
  for (const Case& c : {Case{15, 20, g_UiColours.slate}, Case{19, 24, g_UiColours.darkGrey}}) {
    uint32_t before = 0, after = 0, pressed = 0;
    PlayerScript script;
    Tool(script, c.mode, -1, -1);
    script.Do([&] { before = OverviewPixelOf(21, c.y); });
    Point(script, 20, c.y, kMove, 0);
    Point(script, 21, c.y, kMove, kHeld);
    Point(script, 22, c.y, kMove, kHeld);
    script.Do([&] { after = OverviewPixelOf(21, c.y); });
    Point(script, 26, c.y, kMove, 0);
    Point(script, 26, c.y, kPress, 0);
    script.Do([&] { pressed = OverviewPixelOf(26, c.y); });
    Point(script, 26, c.y, kRelease, 0);
    Tool(script, 0, -1, -1);
    ASSERT_TRUE(script.Run()) << c.mode;
    EXPECT_NE(before, c.colour) << c.mode;
    EXPECT_EQ(after, c.colour) << c.mode;
    EXPECT_EQ(pressed, c.colour) << c.mode;
  }
}

// Track dragged out shows on the overview map once it is built, the main
// view standing where it was: not at the next scroll; a preview does not.
TEST_F(ToolHover, BuiltTrackShowsOnTheOverviewMapAtOnce) {
  FlatColourTableLoad();  // the ground in the kit's colours
  NoiseTilesBuild();
  const uint32_t ownTrack = Rgb5ToPixel(0, 0, 0);
  const MapView* view = MapViewOfData(FindGameViewData());
  const int32_t viewX = view->origin_x, viewY = view->origin_y;
  std::vector<uint32_t> before, after;
  auto overviewRow = [](std::vector<uint32_t>* out) {
    for (int32_t x = 18; x <= 34; ++x) out->push_back(OverviewPixelOf(x, 20));
  };
  PlayerScript script;
  script.Click(206).Do([] { ASSERT_EQ(BuildToolMode, 4); });
  script.Do([&] {
    UiUpdateScreen(1, 1);  // the whole screen painted once
    overviewRow(&before);
  });
  Point(script, 16, 20, kMove, 0);
  Point(script, 16, 20, kPress, kHeld);
  for (int32_t x : {22, 28, 36}) Point(script, x, 20, kMove, kHeld);
  Point(script, 36, 20, kRelease, 0);
  script.Do([&] { overviewRow(&after); });
  // A station's preview at the line's end is no track yet: the overview
  // map is left as it was.
  std::vector<uint32_t> shown, hovered;
  auto overviewEnd = [](std::vector<uint32_t>* out) {
    for (int32_t y = 18; y <= 22; ++y)
      for (int32_t x = 34; x <= 42; ++x) out->push_back(OverviewPixelOf(x, y));
  };
  script.Do([&] { overviewEnd(&shown); });
  script.Click(208).Do([] { ASSERT_EQ(BuildToolMode, kStationToolMode); });
  for (int32_t x : {37, 38, 39}) Point(script, x, 20, kMove, 0);
  script.Do([&] {
    EXPECT_GT(PreviewBuilding, 0);
    overviewEnd(&hovered);
  });
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(hovered, shown);
  ASSERT_GT(GetCompany(company_)->track_cells, 0u);
  EXPECT_EQ(view->origin_x, viewX);
  EXPECT_EQ(view->origin_y, viewY);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NE(before[i], ownTrack) << "cell " << 18 + i;
    EXPECT_EQ(after[i], ownTrack) << "cell " << 18 + i;
  }
}

// Moves within one cell with the button held stroke once: the tile-mark
// toggle would undo a second stroke.
TEST_F(ToolHover, MovingWithinOneCellStrokesOnce) {
  g_GameState.free_edit = 1;
  PlayerScript script;
  Tool(script, 16, 0, 0);
  Point(script, 20, 20, kMove, 0);
  Point(script, 21, 20, kMove, kHeld);
  Point(script, 21, 20, kMove, kHeld, 2, 1);
  Point(script, 21, 20, kMove, kHeld, -2, 0);
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_NE(MapCellAt(21, 20)->b1 & kCellEditorTag, 0);
  EXPECT_EQ(MapCellAt(20, 20)->b1 & kCellEditorTag, 0);
}

// With the button held the clear tool clears around the cell the pointer
// left, by the command a press sends, each time it enters a new cell.
TEST_F(ToolHover, HeldClearSendsACommandForThePreviousCell) {
  commands().clear();
  PlayerScript script;
  Tool(script, kClearToolMode, 0, 0);
  Point(script, 30, 25, kMove, 0);
  script.Do([] { EXPECT_STRNE(UiStatusText(), ""); });  // the price of clearing
  Point(script, 31, 25, kMove, kHeld);
  Point(script, 31, 25, kMove, kHeld, 1, 1);
  Point(script, 32, 26, kMove, kHeld);
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(ClearCentres(), (std::vector<std::pair<int16_t, int16_t>>{{30, 25}, {31, 25}}));
}

// The price the clear tool shows under the pointer is the price in
// dollars, written in full as the clearing will charge it.
TEST_F(ToolHover, TheClearToolShowsTheWholePrice) {
  // A house on the cell gives the clearing a price below a million.
  ASSERT_NE(CreateBuilding(30, 25, kHouseType, 0, 0, 0, 0), 0u);
  int32_t cost = 0, reason = 0;
  ASSERT_TRUE(ClearArea(g_CurrentCompanyId, 30, 25, ClearBrushSizes[0], 1, &cost, &reason, 0, 1));
  ASSERT_GE(cost, 1000);
  ASSERT_LT(cost, 1000000);
  char full[32];
  std::snprintf(full, sizeof full, "$%d,%03d", cost / 1000, cost % 1000);
  std::string shown;
  PlayerScript script;
  Tool(script, kClearToolMode, 0, 0);
  Point(script, 30, 25, kMove, 0);
  script.Do([&] { shown = UiStatusText(); });
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_NE(shown.find(full), std::string::npos) << shown;
}

// The status bar holds one line: a tool's text of two lines (the track
// drag's price and its hint below) shows both on it, not the first alone
// with the second cut off below the bar.
TEST_F(ToolHover, TheStatusBarShowsEveryLineOfAToolsText) {
  constexpr int32_t kStatusBar = 264, kTextDragHint = 225;
  std::string text, shown;
  PlayerScript script;
  Tool(script, kTrackToolMode, 1, 0);
  Point(script, 20, 12, kMove, 0);
  Point(script, 20, 12, kPress, kHeld);
  Point(script, 24, 12, kMove, kHeld).Do([&] {
    const TextEdit* bar = static_cast<const TextEdit*>(UiFindControl(kStatusBar));
    shown = bar && bar->text ? bar->text : "";
    text = UiStatusText();
  });
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  ASSERT_NE(text.find('\n'), std::string::npos) << text;  // the text has two lines
  EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
  EXPECT_NE(shown.find(GetText(kTextDragHint)), std::string::npos) << shown;
}

// A station pressed where it cannot stand says why on the status bar, all
// of it on the bar's one line: a reason cut short tells the player nothing.
TEST_F(ToolHover, ARefusedStationSaysItsWholeReasonOnTheStatusBar) {
  constexpr int32_t kStatusBar = 264, kTextStationRefused = 535;
  ASSERT_NE(CreateBuilding(30, 25, kHouseType, 0, 0, 0, 0), 0u);
  std::string shown;
  int lines = 0, widest = 0;
  PlayerScript script;
  Tool(script, kStationToolMode, 0, 0);
  Point(script, 30, 25, kMove, 0);
  Point(script, 30, 25, kPress, kHeld);
  Point(script, 30, 25, kRelease, 0).Do([&] {
    TextEdit* bar = static_cast<TextEdit*>(UiFindControl(kStatusBar));
    ASSERT_TRUE(bar && bar->text && bar->font);
    shown = bar->text;
    lines = TextLineCount(bar->font, bar->text, bar->w, &widest);
  });
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(shown, GetText(kTextStationRefused));
  EXPECT_EQ(lines, 1) << shown;
}

// A station may stand on another company's line where the line runs
// straight along its platform: the preview shows it placeable, the press
// sends it, the command builds it, and the line stays its owner's. The
// station's company pays for the station alone.
TEST_F(ToolHover, AStationStandsOnARivalsStraightLine) {
  constexpr int32_t kSmallEastWest = 0, kWest = 6, kEast = 2;
  constexpr int32_t x = 26, y = 20;
  const uint32_t rivalPlayer = cdv_test::AddTestPlayer();
  const uint32_t rival = CompanyCreate(static_cast<int32_t>(rivalPlayer), -1, nullptr, 5000000);
  SetCurrentPlayer(static_cast<int32_t>(player_));
  g_CurrentCompanyId = static_cast<int32_t>(company_);
  int32_t ex = 0, ey = 0;
  StationAnchorFromCorner(0, 0, FootprintCornerX(kSmallEastWest, x), FootprintCornerY(kSmallEastWest, y), &ex, &ey);
  for (int32_t dx = -3; dx <= 3; ++dx) {
    const uint8_t exits = static_cast<uint8_t>((dx > -3 ? 1 << kWest : 0) | (dx < 3 ? 1 << kEast : 0));
    CreateTrackPiece(MapCellAt(ex + dx, ey), exits, 0, 0, static_cast<int32_t>(rival), 1);
  }
  const double cash = CompanyBalanceItem(GetCompany(company_), kBalanceCash);
  const int32_t price = BuildingPlacementPrice(static_cast<int32_t>(company_), kSmallEastWest, x, y);
  int32_t type = -1, look = 0;
  PlayerScript script;
  // The orientation choice that gives the east-west type in the view as it is turned.
  script.Do([] {
    const int32_t rotation = FindGameViewData()[kViewWordRotation];
    SetBuildTool(kStationToolMode, 1, kSmallEastWest, 0, (kSmallEastWest - 2 * rotation - 5) & 7, -1);
  });
  Point(script, x, y, kMove, 0).Do([&] {
    type = BuildToolParams[0];
    const Building* b = PreviewBuilding > 0 ? LiveBuilding(PreviewBuilding) : nullptr;
    look = b ? b->preview : 0;
  });
  Point(script, x, y, kPress, kHeld);
  Point(script, x, y, kRelease, 0);
  ASSERT_TRUE(script.Run());
  ASSERT_EQ(type, kSmallEastWest);
  EXPECT_EQ(look, 1);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdPlaceBuilding});
  const Station* s = StationAtTile(ex, ey);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(s->owner), company_);
  const TrackPiece* piece = GetTrackPiece(MapCellAt(ex, ey)->track_piece);
  EXPECT_EQ(static_cast<uint32_t>(piece->owner), rival);
  EXPECT_EQ(static_cast<int>(piece->exits), 1 << kWest | 1 << kEast);
  EXPECT_EQ(cash - CompanyBalanceItem(GetCompany(company_), kBalanceCash), price);
}

// A station's preview shows the catchment it would have, round its own
// entrance, and marks the buildings it would serve.
TEST_F(ToolHover, AStationPreviewShowsTheCatchmentItWouldServe) {
  constexpr int32_t kMediumStation = 8, kRadius = 4;
  const uint32_t house = CreateBuilding(26, 17, kHouseType, 0, 0, 0, 0);
  ASSERT_NE(house, 0u);
  int32_t ax = -1, ay = -1;
  std::vector<int> ring, beyond;
  uint8_t served = 0;
  PlayerScript script;
  Tool(script, kStationToolMode, kMediumStation, 0);
  Point(script, 26, 20, kMove, 0).Do([&] {
    const Building* b = PreviewBuilding > 0 ? LiveBuilding(PreviewBuilding) : nullptr;
    ASSERT_TRUE(b && MapHighlight);
    ax = b->entrance_x;
    ay = b->entrance_y;
    for (auto [dx, dy] : {std::pair{kRadius, 0}, {-kRadius, 0}, {0, kRadius}, {0, -kRadius}}) {
      ring.push_back(MapHighlight[(ay + dy) * g_MapWidth + ax + dx]);
      beyond.push_back(MapHighlight[(ay + 2 * dy) * g_MapWidth + ax + 2 * dx]);
    }
    served = GetBuilding(house)->highlight;
  });
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  ASSERT_LE(std::abs(ax - 26) + std::abs(ay - 17), kRadius) << "the house lies in the catchment";
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_NE(ring[i], 0) << "edge " << i;
    EXPECT_EQ(beyond[i], 0) << "beyond " << i;
  }
  EXPECT_EQ(served, 34);
  EXPECT_EQ(GetBuilding(house)->highlight, 0);  // taken off with the tool
}

// The map drawn with the kit's ground, so a tinted cell shows.
class ToolHoverOnGround : public ToolHover {
 protected:
  void SetUp() override {
    cdv_test::GroundArt::Prepare();
    ToolHover::SetUp();
    ASSERT_TRUE(art_.Load(false));
    UsePictureSettings();
  }
  void TearDown() override {
    ToolHover::TearDown();
    art_.Release();
  }
  cdv_test::GroundArt art_;
};

// The select tool tints a hovered station's catchment; when the pointer
// leaves the station the whole disc is drawn plain again, its edge too,
// where no served building's repaint reaches.
TEST_F(ToolHoverOnGround, LeavingAHoveredStationTakesItsWholeCatchmentOffTheMap) {
  constexpr int32_t kMediumStation = 10, kRadius = 4;  // a type the pick finds without its picture
  const uint32_t building = CreateBuilding(26, 20, kMediumStation, 0, company_, 0, 0);
  ASSERT_NE(building, 0u);
  const Station* station = GetStation(GetBuilding(building)->station);
  const int32_t ax = station->x, ay = station->y, hx = station->house_x, hy = station->house_y;
  // The screen points of the disc's edge cells.
  std::vector<std::pair<int, int>> edge;
  for (auto [dx, dy] : {std::pair{kRadius, 0}, {-kRadius, 0}, {0, kRadius}, {0, -kRadius}}) {
    int x = 0, y = 0;
    ASSERT_TRUE(CellPoint(ax + dx, ay + dy, &x, &y));
    edge.emplace_back(x, y);
  }
  auto pixels = [&] {
    std::vector<uint32_t> out;
    for (auto [x, y] : edge) {
      const size_t i = static_cast<size_t>(y) * ScreenBitmap.width + static_cast<size_t>(x);
      out.push_back(static_cast<const uint16_t*>(ScreenBitmap.pixels)[i]);
    }
    return out;
  };
  std::vector<uint32_t> plain, tinted, left;
  PlayerScript script;
  Tool(script, 0, -1, -1).Do([&] {
    UiUpdateScreen(1, 1);  // the whole screen painted once
    plain = pixels();
  });
  Point(script, hx, hy, kMove, 0).Do([&] {
    EXPECT_EQ(HoveredStationBuilding, static_cast<int32_t>(building));
    tinted = pixels();
  });
  Point(script, ax + 4 * kRadius, ay, kMove, 0).Do([&] {
    EXPECT_EQ(HoveredStationBuilding, 0);
    UiUpdateScreen(1, 0);  // the next frame: what was marked for drawing is drawn
    left = pixels();
  });
  ASSERT_TRUE(script.Run());
  for (size_t i = 0; i < edge.size(); ++i) EXPECT_NE(tinted[i], plain[i]) << "edge point " << i;
  EXPECT_EQ(left, plain);
}

// A track preview on the map's far edge draws its labels over the empty
// ground beyond the map, where no cell is drawn. The view centred on it
// (Ctrl and a press) draws them anew; when the pointer leaves the view the
// preview goes with its labels: nothing is left for a whole repaint to mend.
TEST_F(ToolHoverOnGround, ATrackPreviewOnTheFarEdgeLeavesNoLabelBehind) {
  constexpr uint32_t kCtrl = 4;
  bool shown = false, whole = false;
  PlayerScript script;
  Tool(script, kTrackToolMode, -1, -1).Do([] { CentreOn(26, 2); });
  Point(script, 26, 0, kMove, 0).Do([&] { shown = g_TrackPreviewShown != 0; });
  Point(script, 26, 0, kPress, kHeld | kCtrl);
  script.Do([] { cdv_test::PushPointer(kRelease, 300, 200, kCtrl); });
  // The pointer leaves the view over the tool bar.
  script.Do([] { cdv_test::PushPointer(kMove, 30, 200, 0); });
  script.Do([&] { whole = cdv_test::ScreenIsPaintedWhole(); });
  ASSERT_TRUE(script.Run());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(whole);
}

// A press queued with its move (the move is not hovered while input
// waits) clears the cell pressed and checked, not the one hovered last.
TEST_F(ToolHover, AClearPressQueuedWithItsMoveClearsThePressedCell) {
  commands().clear();
  PlayerScript script;
  Tool(script, kClearToolMode, 0, 0);
  Point(script, 30, 25, kMove, 0);
  QueuedAt(script, 34, 22, {{kMove, 0}, {kPress, kHeld}, {kRelease, 0}});
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(ClearCentres(), (std::vector<std::pair<int16_t, int16_t>>{{34, 22}}));
}

TEST_F(ToolHover, FillPreviewMarksTheRegionAndChangesNothing) {
  g_GameState.free_edit = 1;
  const uint64_t before = Hash();
  PlayerScript script;
  Tool(script, 10, 2, kTerrainWater);
  Point(script, 20, 20, kMove, 0);
  script.Do([] {
    ASSERT_NE(MapHighlight, nullptr);
    EXPECT_EQ(MapHighlight[20 * g_MapWidth + 20] & 7, 7);
  });
  Point(script, 22, 21, kMove, 0);
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(Hash(), before);
}

TEST(RaiseDrag, StrengthByPixelsAndZoom) {
  struct Case {
    int32_t lastY, y, zoom, strength;
  } const cases[] = {
      {100, 102, 7, -1},  // two pixels down at zoom 7
      {100, 101, 7, -1},  // the arithmetic shift rounds down
      {100, 98, 7, 1},    {100, 99, 5, 2}, {100, 103, 4, -12}, {100, 100, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RaiseDragStrength(c.lastY, c.y, c.zoom), c.strength) << c.lastY << " " << c.y;
}

// The drag raises while the pointer goes up; a release anywhere, or a move
// that no longer holds the button (its release was never seen), ends it.
TEST_F(ToolHover, RaiseDragFollowsThePointerAndEndsWithoutItsRelease) {
  g_GameState.free_edit = 1;
  auto height = [] { return static_cast<int>(g_VertexHeights[MapVertexIndex(20, 20)].height); };
  const int start = height();
  PlayerScript script;
  Tool(script, 1, 0, 0);
  Point(script, 20, 20, kMove, 0);
  Point(script, 20, 20, kPress, kHeld);
  Point(script, 20, 20, kMove, kHeld, 0, -20);
  script.Do([&] {
    EXPECT_TRUE(RaiseDragActive());
    EXPECT_GT(height(), start);
  });
  Point(script, 20, 20, kMove, 0, 0, -40);  // the release went elsewhere
  script.Do([] { EXPECT_FALSE(RaiseDragActive()); });
  Point(script, 20, 20, kPress, kHeld);
  Point(script, 20, 20, kMove, kHeld, 0, 10);
  script.ClickPoint(1000, 700, 1);  // released outside the view
  script.Do([] { EXPECT_FALSE(RaiseDragActive()); });
  Tool(script, 0, -1, -1);
  ASSERT_TRUE(script.Run());
}

}  // namespace
