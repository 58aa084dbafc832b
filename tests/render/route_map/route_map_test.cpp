// The train route map: symbols, labels, trains, the pick through the painter
// and the pointer callbacks, on the train screen's mini map of a small world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/images/image_blit.h"
#include "render/route_map/route_map.h"
#include "tests/render/overview/mini_map_world.h"
#include "ui/cursor.h"

namespace {

using cdv_test::MiniMapWorld;
using cdv_test::kOtherCompany;
using cdv_test::kOwnCompany;
using cdv_test::kWorldW;

// What the painter drew: the image of every symbol, by its position.
std::vector<std::pair<int, int>> g_Drawn;

class RouteMap : public MiniMapWorld {
 protected:
  void SetUp() override {
    MiniMapWorld::SetUp();
    cursor_ = Cursor{};
    g_UiCursor = &cursor_;
    left_ = ControlScreenX(route_), top_ = ControlScreenY(route_);
    scale_ = route_->pixelsPerCellX;  // 2 pixels a tile, origin (0, -7)
    int32_t b[4] = {0, 0, 0, 0};
    ImageFrameBounds(b, ImageListGet(g_SharedImages[kRouteMapStationSymbols].images, 1), 0);
    w_ = b[2], h_ = b[3];
  }
  void TearDown() override {
    CursorDestroy(&cursor_);
    g_UiCursor = nullptr;
    MiniMapWorld::TearDown();
  }
  // Symbol corner of a tile, as the painter places it.
  int SymbolX(int32_t x) const { return static_cast<int>((x + 0.5 - 0) * scale_ / 65536.0 + left_ - w_ / 2); }
  int SymbolY(int32_t y) const { return static_cast<int>((y + 0.5 + 7) * scale_ / 65536.0 + top_ - h_ / 2); }
  void Hit(int x, int y, int32_t* hit, int32_t* tx, int32_t* ty) const {
    RouteMapHitTest(kRouteMapControl, x - left_, y - top_, hit, tx, ty);
  }
  Cursor cursor_{};
  int left_ = 0, top_ = 0;
  int32_t scale_ = 0;
  int w_ = 0, h_ = 0;  // the symbol size
};

TEST_F(RouteMap, SymbolSizeAndPlacementFollowTheTileCentres) {
  EXPECT_EQ(scale_, 131072);
  int32_t hit, tx, ty;
  // The symbol centre of Ashford (8, 15) at 2 pixels a tile.
  Hit(SymbolX(8) + w_ / 2, SymbolY(15) + h_ / 2, &hit, &tx, &ty);
  EXPECT_EQ(hit, static_cast<int32_t>(a_));
  EXPECT_EQ(tx, -1);
  EXPECT_EQ(ty, -1);
}

TEST_F(RouteMap, NineteenPixelsPickAStationAndTwentyTheNearestTrack) {
  // Dunmore (46, 20) of the other company stands on its track column; its
  // centre is (sx + w / 2, sy + h / 2). Points due south, where no other station is.
  const int cx = SymbolX(46) + w_ / 2, cy = SymbolY(20) + h_ / 2;
  int32_t hit, tx, ty;
  Hit(cx, cy + 19, &hit, &tx, &ty);
  EXPECT_EQ(hit, static_cast<int32_t>(d_));
  Hit(cx, cy + 20, &hit, &tx, &ty);
  EXPECT_EQ(hit, kRouteMapWaypointCandidate);
  // The tile under the point, then the nearest track of the search square.
  EXPECT_EQ(tx, 46);
  EXPECT_EQ(ty, (cy + 20 - top_) / 2 - 7);
  // Far from any track and station: nothing.
  Hit(left_ + 10, top_ + 100, &hit, &tx, &ty);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(tx, -1);
}

TEST_F(RouteMap, TheTrackSearchReachesSixteenPixelsEachWay) {
  // At 4 pixels a tile the square reaches 4 tiles to each side.
  MiniMapSetExtent(route_, 32, 32);
  MiniMapSetOrigin(route_, 0, 0);
  ASSERT_EQ(route_->pixelsPerCellX, 4 * 65536);
  InputModifiers = 4;  // no stations
  int32_t hit, tx, ty;
  // The track of row 15; the points lie 4 and 5 tiles below it at x 12.
  // Distances are truncated, so (10, 15) at 4.47 is as near as (12, 15) and
  // comes first in the search.
  RouteMapHitTest(kRouteMapControl, 12 * 4 + 2, 19 * 4 + 2, &hit, &tx, &ty);
  EXPECT_EQ(hit, kRouteMapWaypointCandidate);
  EXPECT_EQ(tx, 10);
  EXPECT_EQ(ty, 15);
  RouteMapHitTest(kRouteMapControl, 12 * 4 + 2, 20 * 4 + 2, &hit, &tx, &ty);
  EXPECT_EQ(hit, 0);
}

TEST_F(RouteMap, CtrlPicksOnlyTrack) {
  const int cx = SymbolX(22) + w_ / 2, cy = SymbolY(15) + h_ / 2;
  int32_t hit, tx, ty;
  Hit(cx, cy, &hit, &tx, &ty);
  EXPECT_EQ(hit, static_cast<int32_t>(b_));
  InputModifiers = 4;
  Hit(cx, cy, &hit, &tx, &ty);
  EXPECT_EQ(hit, kRouteMapWaypointCandidate);
  EXPECT_EQ(tx, 22);
  EXPECT_EQ(ty, 15);
}

TEST_F(RouteMap, TheHitTestDrawsNothingAndLeavesTheBoundsAsTheyWere) {
  std::vector<uint8_t> before(static_cast<const uint8_t*>(ScreenBitmap.pixels),
                              static_cast<const uint8_t*>(ScreenBitmap.pixels) + kScreenW * kScreenH * 2);
  DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
  g_RouteMap.hoverId = static_cast<int32_t>(b_);  // with a label to place
  int32_t hit, tx, ty;
  Hit(SymbolX(38) + w_ / 2, SymbolY(15) + h_ / 2, &hit, &tx, &ty);
  EXPECT_EQ(hit, static_cast<int32_t>(c_));
  EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(ScreenBitmap.pixels),
                                 static_cast<const uint8_t*>(ScreenBitmap.pixels) + kScreenW * kScreenH * 2),
            before);
  EXPECT_EQ(DrawBounds.x1, kScreenW - 1);
  EXPECT_EQ(ClipMode, 0u);
  EXPECT_EQ(g_RouteMap.pickX, 0);
}

TEST_F(RouteMap, OnePassWithoutHoverTwoWithAndOneLabel) {
  // A pick during the paint counts the station visits: each pass visits
  // every station once.
  struct Case {
    int32_t hover;
    bool label;
  } cases[] = {{0, false}, {static_cast<int32_t>(b_), true}};
  for (const Case& c : cases) {
    g_RouteMap.hoverId = c.hover;
    g_RouteMap.selectedId = c.hover ? c.hover : static_cast<int32_t>(a_);
    g_RouteMap.labelW = -1;
    std::memset(ScreenBitmap.pixels, 0, kScreenW * kScreenH * 2);
    PaintWhole(route_);
    EXPECT_EQ(g_RouteMap.labelW > 0, c.label) << c.hover;
    // The label sits below the hovered symbol, clear of the others.
    if (c.label) {
      EXPECT_EQ(g_RouteMap.labelY, SymbolY(15) + h_ + 3);
    }
  }
}

TEST_F(RouteMap, TheHighestRouteIndexNumbersAStationUpToTen) {
  // A route where Cinder Falls is the 3rd and the 12th stop: base + 10.
  std::vector<int32_t> stops;
  for (int i = 0; i < 12; ++i) stops.push_back(static_cast<int32_t>(i == 2 || i == 11 ? c_ : (i % 2 ? a_ : b_)));
  const uint32_t t = AddTrain(kOwnCompany, stops, {}, 10, 15, 2);
  g_SelectedTrainId = static_cast<int32_t>(t);
  std::memset(ScreenBitmap.pixels, 0, kScreenW * kScreenH * 2);
  PaintWhole(route_);
  // Compare the symbol's pixels with image 10 drawn alone.
  const int sx = SymbolX(38), sy = SymbolY(15);
  std::vector<uint32_t> painted;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) painted.push_back(Pixel(sx + x, sy + y));
  for (int image : {10, 3, 0}) {
    cdv_test::OwnedBitmap alone(13, 13, false);
    DrawImageFrame(ImageListGet(g_SharedImages[kRouteMapStationSymbols].images, static_cast<uint32_t>(image)), &alone.b,
                   0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
    int same = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) same += alone.At(x, y) != 0 && alone.At(x, y) == painted[y * 13 + x];
    int drawn = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) drawn += alone.At(x, y) != 0;
    if (image == 10)
      EXPECT_EQ(same, drawn);
    else
      EXPECT_LT(same, drawn) << image;
  }
}

TEST_F(RouteMap, LabelsGoBelowThenAboveThenInsideThenBelow) {
  auto labelOf = [&](uint32_t station) {
    g_RouteMap.hoverId = g_RouteMap.selectedId = static_cast<int32_t>(station);
    PaintWhole(route_);
  };
  // Clear below: below.
  labelOf(b_);
  EXPECT_EQ(g_RouteMap.labelY, SymbolY(15) + h_ + 3);
  // A station just below Brookmere: below is taken, above is clear.
  AddStation(22, 19, kOwnCompany, "Elm Siding");
  labelOf(b_);
  EXPECT_EQ(g_RouteMap.labelY + g_RouteMap.labelH + 3, SymbolY(15));
  // Near the bottom edge, above blocked by a symbol and no other side inside
  // the control: the first side inside wins (above, over the symbol).
  const uint32_t low = AddStation(32, 56, kOwnCompany, "Lowater");
  AddStation(32, 52, kOwnCompany, "Marsh");
  labelOf(low);
  EXPECT_EQ(g_RouteMap.labelY + g_RouteMap.labelH + 3, SymbolY(56));
  // At the bottom-right corner no side fits inside: below.
  const uint32_t corner = AddStation(kWorldW - 1, 56, kOwnCompany, "Far Corner Junction");
  labelOf(corner);
  EXPECT_EQ(g_RouteMap.labelY, SymbolY(56) + h_ + 3);
}

TEST_F(RouteMap, HoverRepaintsTheAreasAroundTheOldAndTheNewTile) {
  UiFreeDirtyRects();
  InputModifiers = 4;
  OnRouteMapHover(kRouteMapControl, 10 * 2 + 1, (15 + 7) * 2 + 1);
  EXPECT_EQ(g_RouteMap.hoverId, kRouteMapWaypointCandidate);
  EXPECT_EQ(g_RouteMap.hoverTileX, 10);
  EXPECT_EQ(route_->routeHoverId, kRouteMapWaypointCandidate);
  EXPECT_EQ(route_->routeHoverTileX, 10);
  EXPECT_EQ(RepaintRequested, 1);
  const int right = left_ + route_->w - 1, bottom = top_ + route_->h - 1;
  auto area = [&](int32_t x, int32_t y) {
    const int sx = static_cast<int>((x + 0.5) * 2 + left_), sy = static_cast<int>((y + 0.5 + 7) * 2 + top_);
    return DirtyRect{std::max(sx - 140, left_), std::max(sy - 60, top_), std::min(sx + 140, right), std::min(sy + 60, bottom)};
  };
  EXPECT_EQ(Rects(), (std::vector<DirtyRect>{area(10, 15)}));
  UiFreeDirtyRects();
  // To another track tile: both areas (merged by the dirty list into one).
  OnRouteMapHover(kRouteMapControl, 30 * 2 + 1, (15 + 7) * 2 + 1);
  EXPECT_EQ(g_RouteMap.hoverTileX, 30);
  std::vector<DirtyRect> r = Rects();
  ASSERT_FALSE(r.empty());
  const DirtyRect a = area(10, 15), b = area(30, 15);
  int x0 = 9999, x1 = -1;
  for (const DirtyRect& d : r) x0 = std::min(x0, d.x0), x1 = std::max(x1, d.x1);
  EXPECT_EQ(x0, std::min(a.x0, b.x0));
  EXPECT_EQ(x1, std::max(a.x1, b.x1));
  // The same tile again: nothing.
  UiFreeDirtyRects();
  OnRouteMapHover(kRouteMapControl, 30 * 2, (15 + 7) * 2);
  EXPECT_TRUE(Rects().empty());
  // Off everything: the control's own hover is -1.
  InputModifiers = 0;
  OnRouteMapHover(kRouteMapControl, 10, 100);
  EXPECT_EQ(g_RouteMap.hoverId, 0);
  EXPECT_EQ(route_->routeHoverId, -1);
}

TEST_F(RouteMap, APressStartsADragOfTheSymbolAndItsLabel) {
  std::vector<std::string> log;
  static std::vector<std::string>* g_log = nullptr;
  g_log = &log;
  route_->enterCallback = [](int id, int arg) { g_log->push_back(std::to_string(id) + ":" + std::to_string(arg)); };
  route_->drawCallback = OnRouteMapDragDraw;
  const int x = SymbolX(22) + w_ / 2 - left_, y = SymbolY(15) + h_ / 2 - top_;
  OnRouteMapHover(kRouteMapControl, x, y);
  OnRouteMapClick(kRouteMapControl, x, y);
  EXPECT_EQ(log, (std::vector<std::string>{"703:" + std::to_string(b_)}));
  EXPECT_EQ(cursor_.dragActive, 1u);
  EXPECT_EQ(cursor_.dragArg, static_cast<int32_t>(b_));
  // The symbol (13 x 13) over its label below: relative rectangles.
  EXPECT_EQ(g_RouteMap.symbolY, 0);
  EXPECT_EQ(g_RouteMap.labelY, h_ + 3);
  EXPECT_EQ(cursor_.hotX, g_RouteMap.symbolX + w_ / 2);
  EXPECT_EQ(cursor_.hotY, h_ / 2);
  EXPECT_EQ(g_RouteMap.selectedId, -1);
  // The drag image draws the frame and the name.
  std::memset(ScreenBitmap.pixels, 0, kScreenW * kScreenH * 2);
  DrawMapStationLabel(kRouteMapControl, static_cast<int32_t>(b_), 10, 10, 0, 0, 0, kScreenW - 1, kScreenH - 1);
  EXPECT_NE(Pixel(10 + g_RouteMap.symbolX + 6, 10 + 6), 0u);
  // A station gone meanwhile draws nothing.
  GetStation(b_)->deleted = 1;
  std::memset(ScreenBitmap.pixels, 0, kScreenW * kScreenH * 2);
  DrawMapStationLabel(kRouteMapControl, static_cast<int32_t>(b_), 10, 10, 0, 0, 0, kScreenW - 1, kScreenH - 1);
  EXPECT_EQ(Pixel(10 + g_RouteMap.symbolX + 6, 10 + 6), 0u);
  // Nothing under the pointer: no drag.
  CursorSetDragCursor(&cursor_, 0, 0, 0, 0, 0, 0, 0);
  log.clear();
  OnRouteMapClick(kRouteMapControl, 10, 100);
  EXPECT_TRUE(log.empty());
}

TEST_F(RouteMap, OtherCompaniesTrainsShowOnlyUnderTheReachedSwitch) {
  const int x = left_ + 46 * 2, y = top_ + (12 + 7) * 2;
  std::memset(ScreenBitmap.pixels, 0, kScreenW * kScreenH * 2);
  PaintWhole(route_);
  const uint32_t without = Pixel(x, y + 1);
  FileHeaderBlock()[kFileHeaderReachedStations] = 1;
  PaintWhole(route_);
  EXPECT_NE(Pixel(x, y + 1), without);
}

TEST_F(RouteMap, AScaleOfZeroHitsNothing) {
  ControlDesc d = ui_test::Desc(704, 0, 0, 0, 0, kControlMiniMap);
  MiniMap* empty = MiniMapCreate(nullptr, &d);
  WindowAddControl(window_, empty);
  int32_t hit = 7, tx = 7, ty = 7;
  RouteMapHitTest(704, 0, 0, &hit, &tx, &ty);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(tx, -1);
  DrawRouteMap(0, 0, -1, -1, 0, 0, 0, 0, 1, g_SelectedTrainId);  // no division by zero
}

}  // namespace
