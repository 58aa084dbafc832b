/*
 * Checks the map painter on a 50 by 50 world: what reaches a 16-bit bitmap, which detail switches
 * a paint turns on, and how lines are clipped. Inputs and results mostly travel through globals: a
 * test fills settings_, g_Paint or the view, calls MapViewPaint or MapPaintSetupDetail, then reads
 * the bitmap, g_PaintSwitches or g_Raster. These globals outlive a test, so what TearDown does not
 * reset, a test has to put back itself.
 */
#include "render/paint/map_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "render/caches/visibility.h"
#include "render/map_view.h"
#include "render/raster.h"
#include "render/raster/raster_state.h"
#include "render/render_cache.h"
#include "scenario/settings.h"
#include "sim/clock/game_tick.h"
#include "tests/support/font_pack.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/vertex_index.h"

namespace {

class MapPaint : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;  // map views load their label fonts by zoom
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::UseFormat(kFormatRgb565);
    // Seeded before MakeWorld so that anything random in building the world repeats from run to
    // run.
    SetRandomSeed(12345);
    MakeWorld(50, 50);
    view_ = MapView{};
    view_.zoom = 3;
    view_.width = 400;
    view_.height = 300;
    MapViewCreate(&view_);
    int32_t sx, sy;
    VertexScreenPos(0, 25, 25, 0, 0, &sx, &sy);
    // Screen positions come in sixteenths of a pixel, hence the shift by 4. Taking off half of 400
    // by 300 puts vertex (25, 25) at pixel (200, 150), the middle of the view.
    view_.origin_x = (sx >> 4) - 200, view_.origin_y = (sy >> 4) - 150;
    InvalidateMapRect(0, 0, 49, 49);
  }
  void TearDown() override {
    // The hold test leaves this at 1 on purpose; without the reset here later paints would draw
    // nothing.
    MapPaintHold = 0;
    MapViewDestroy(&view_);
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }
  MapView view_;
};

TEST_F(MapPaint, NothingDrawsWhileHeld) {
  cdv_test::OwnedBitmap b(400, 300, false, 0x1234);
  MapPaintHold = 1;
  MapViewPaint(&view_, &b.b, 0, 0, 0, 0, 49, 49);
  // Samples every 97th pixel. As 97 shares no factor with the width of 400, the samples move
  // through all columns instead of repeating a few.
  for (int i = 0; i < 400 * 300; i += 97) ASSERT_EQ(b.At(i % 400, i / 400), 0x1234u);
}

TEST_F(MapPaint, ATileRectangleMissingTheViewDrawsOnlyBackgroundAndWalls) {
  // The view looks at the map's middle; the rectangle names a far corner.
  for (int w : {3, 13}) settings_.words[w] = 5;  // not far: the background keeps to the outline
  cdv_test::OwnedBitmap b(400, 300, false, 0x1234);
  MapViewPaint(&view_, &b.b, 0, 0, 0, 0, 0, 0);
  // Pixel (200, 150) shows vertex (25, 25), far from the requested tile (0, 0), so the fill value
  // must survive there.
  EXPECT_EQ(b.At(200, 150), 0x1234u) << "the ground inside the map block is left alone";
  // The view's redraw marks must end at zero even when the rectangle touches none of the visible
  // ground.
  EXPECT_EQ(view_.dirty, 0u);
  EXPECT_EQ(view_.redraw_all, 0u);
}

TEST_F(MapPaint, SwitchesFollowZoomAndSettings) {
  struct Case {
    int shift;
    uint32_t threshold;
    bool textured, far;
  } kCases[] = {{0, 0, true, false}, {5, 4, false, true}, {3, 3, true, false}, {4, 3, false, true}};
  // A detail shows while shift is at most its threshold: shift 3 with threshold 3 is still
  // textured, shift 4 with threshold 3 is far mode.
  for (const Case& c : kCases) {
    for (int w : {2, 3, 4, 5, 6, 7, 8, 9, 11, 13}) settings_.words[w] = c.threshold;
    settings_.words[14] = 1;
    g_Paint.shift = c.shift;
    g_Paint.main_view = g_Paint.small_view = false;
    MapPaintSetupDetail();
    EXPECT_EQ(g_PaintSwitches.textured, c.textured) << c.shift;
    EXPECT_EQ(g_PaintSwitches.far_mode, c.far) << c.shift;
    EXPECT_EQ(g_PaintSwitches.grid, c.far);
    EXPECT_EQ(g_PaintSwitches.animate, c.textured);
    // Sorting follows the shift alone, not the threshold: the case with shift 3 and threshold 3 is
    // textured yet unsorted.
    EXPECT_EQ(g_PaintSwitches.sort, c.shift < 3);
  }
  // Shift 0 had sorting on in the first case above, so its absence below comes from the modes set
  // here and not from the zoom.
  MapPickMode = 1;
  AnimationPass = 1;
  settings_.words[22] = 1;
  g_Paint.shift = 0;
  MapPaintSetupDetail();
  EXPECT_EQ(g_PaintSwitches.company_flags, 0);
  EXPECT_FALSE(g_PaintSwitches.sort);
  EXPECT_FALSE(g_PaintSwitches.ground_features);
  MapPickMode = 0;
  AnimationPass = 0;
  g_Paint.shift = 3;
  g_Paint.rotation = 2;
  MapPaintSetupDetail();
  EXPECT_EQ(g_PaintSwitches.building_shade, 11);
}

// The overview tool's sub-modes: 0 shows the industries in the main view
// (no name labels, short cargo names below zoom 4), 1 the station cargo
// boxes, 2 to 4 force track detail.
int32_t g_OverviewSubMode = -1;

TEST_F(MapPaint, OverviewSubModesSetTheirSwitches) {
  for (int w : {7, 11}) settings_.words[w] = 1;  // track detail and name labels up to shift 1
  // The hook is global, so it is saved here and put back on the last line. The checks between are
  // EXPECT, which do not leave the function; an ASSERT could skip the restore.
  int32_t (*const installed)() = MapPaintOverviewSubMode;
  // Only a lambda without captures converts to a plain function pointer, which is why the sub-mode
  // is kept in a namespace variable.
  MapPaintOverviewSubMode = [] { return g_OverviewSubMode; };
  const struct Case {
    int32_t subMode;
    int shift;
    bool main, industry, names, shortNames, trackDetail, boxes;
  } kCases[] = {
      {-1, 1, true, false, true, false, true, false},  {-1, 3, true, false, false, false, false, false},
      {0, 1, true, true, false, false, true, false},   {0, 3, true, true, false, false, false, false},
      {0, 4, true, true, false, true, false, false},   {0, 1, false, false, true, false, true, false},
      {1, 3, true, false, false, false, false, true},  {1, 3, false, false, false, false, false, true},
      {2, 3, true, false, false, false, true, false},  {3, 5, false, false, false, false, true, false},
      {4, 4, true, false, false, false, true, false},  {5, 4, true, false, false, false, false, false},
  };
  // Sub-mode 0 counts only in the main view: at shift 1 it drops the name labels there but leaves
  // them on elsewhere. Sub-modes 1 to 4 act in either kind of view, and 2 to 4 show track detail
  // even at shift 5, past the limit of 1. Sub-mode 5 changes nothing.
  for (const Case& c : kCases) {
    g_OverviewSubMode = c.subMode;
    g_Paint.shift = c.shift;
    g_Paint.main_view = c.main;
    g_Paint.small_view = false;
    MapPaintSetupDetail();
    const PaintSwitches& p = g_PaintSwitches;
    const std::string at = "sub-mode " + std::to_string(c.subMode) + " shift " + std::to_string(c.shift);
    EXPECT_EQ(p.industry_overview, c.industry) << at;
    EXPECT_EQ(p.buildings_or_overview, c.industry) << at;  // buildings are off at these shifts
    EXPECT_EQ(p.name_labels, c.names) << at;
    EXPECT_EQ(p.short_cargo_names, c.shortNames) << at;
    EXPECT_EQ(p.track_detail, c.trackDetail) << at;
    EXPECT_EQ(p.cargo_boxes, c.boxes) << at;
  }
  g_Paint.main_view = false;
  // A paint at zoom 3 shows the track layers only under sub-modes 2 to 4.
  cdv_test::OwnedBitmap b(400, 300, false);
  for (int32_t subMode : {-1, 0, 1, 2, 3, 4}) {
    g_OverviewSubMode = subMode;
    MapViewPaint(&view_, &b.b, 0, 0, 0, 0, 49, 49);
    // Zoom 3 is past the track limit of 1, so layers 4 to 7 stay hidden unless the sub-mode forces
    // them.
    for (int layer = 4; layer < 8; ++layer) EXPECT_EQ(g_Raster.hidden[layer], subMode < 2) << subMode;
    EXPECT_FALSE(g_Raster.hidden[2]);
  }
  MapPaintOverviewSubMode = installed;
}

// Each tile filled alone in a flat colour: every pixel of the map block is
// written by exactly one tile, and nothing outside the view.
TEST_F(MapPaint, EveryPixelOfTheMapBlockIsWrittenOnce) {
  for (int w : {5, 6, 7, 8, 9, 11, 13}) settings_.words[w] = 5;  // untextured ramp fill at every zoom
  FlatColourTable = std::malloc(kFlatColourRows * kFlatColoursPerRow * 2);
  FlatColourTableIn8Bit = 0;
  // The fill colour only has to differ from zero, because a zero pixel is counted below as
  // unwritten.
  for (int i = 0; i < kFlatColourRows * kFlatColoursPerRow; ++i) static_cast<uint16_t*>(FlatColourTable)[i] = 0x4321;
  for (int rotation = 0; rotation < 4; ++rotation) {
    view_.rotation = rotation;
    int32_t sx, sy;
    VertexScreenPos(rotation, 25, 25, 0, 0, &sx, &sy);
    view_.origin_x = (sx >> 4) - 280, view_.origin_y = (sy >> 4) - 160;
    view_.width = 560, view_.height = 320;
    InvalidateViewRect(0, 0, 49, 49, &view_);
    cdv_test::OwnedBitmap warm(560, 320, false);
    // The tile loop reads the view's tile classes, the render cache entries and the rotated
    // vertices without building them, so a whole paint at this rotation has to come first.
    MapViewPaint(&view_, &warm.b, 0, 0, 0, 0, 49, 49);
    // Fill each tile alone with the raster state the paint sets up.
    std::vector<int> counts(600 * 360, 0);
    // The bitmap has a margin of 20 pixels on each side of the 560 by 320 view, so a fill that
    // spills over the clip edge lands where it can be counted.
    cdv_test::OwnedBitmap b(600, 360, false);
    std::memset(b.b.pixels, 0, 600 * 360 * 2);
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 50; ++x) {
        g_Raster.target = &b.b;
        g_Raster.pixels = b.b.pixels;
        g_Raster.pitch = 600;
        // The clip bounds are inclusive: 20 to 579 is 560 columns and 20 to 339 is 320 rows.
        g_Raster.clip_x0 = 20, g_Raster.clip_y0 = 20, g_Raster.clip_x1 = 579, g_Raster.clip_y1 = 339;
        g_Raster.clip_whole_view = true;
        g_Raster.origin_x = 20 - view_.origin_x, g_Raster.origin_y = 20 - view_.origin_y;
        g_Raster.grid = false;
        g_Raster.textured = false, g_Raster.untextured_fill = true, g_Raster.ramp_colours = true;
        g_Raster.tile_index = y * 50 + x;
        g_Raster.cell = MapCellAt(x, y);
        g_Raster.entry = &g_RenderCacheEntries[rotation][y * 50 + x];
        g_Raster.vertices = g_RotationVertices[rotation] + VertexIndex(x, y, rotation);
        g_Raster.lights = &g_VertexHeights[MapVertexIndex(x, y)];
        g_Raster.needs_clipping = (view_.tile_classes[y * 50 + x] & 0x40) != 0;
        // Tiles without bit 0x80 are not filled. The total checked at the end would fall short if
        // a tile that owns pixels lacked the bit.
        if (!(view_.tile_classes[y * 50 + x] & 0x80)) continue;
        // The two fillers alternate like a chessboard, so each shared edge has a quad on one side
        // and triangles on the other, and both must agree on who owns its pixels.
        if ((x + y) % 2)
          RasterTileQuad(true, false);
        else
          RasterTileTriangles(true);
        // Count and clear the tile's box (its corners, one pixel wider).
        const ScreenVertex* v = g_Raster.vertices;
        const ScreenVertex corners[4] = {v[0], v[1], v[g_Raster.bottom_offset], v[g_Raster.left_offset]};
        // The box starts inside out, so the first corner sets all four bounds.
        int bx0 = 600, by0 = 360, bx1 = -1, by1 = -1;
        for (const ScreenVertex& c : corners) {
          bx0 = std::min(bx0, (c.x >> 4) + g_Raster.origin_x - 1), bx1 = std::max(bx1, (c.x >> 4) + g_Raster.origin_x + 1);
          by0 = std::min(by0, (c.y >> 4) + g_Raster.origin_y - 1), by1 = std::max(by1, (c.y >> 4) + g_Raster.origin_y + 1);
        }
        for (int py = std::max(by0, 0); py <= std::min(by1, 359); ++py)
          for (int px = std::max(bx0, 0); px <= std::min(bx1, 599); ++px) {
            uint16_t& pixel = static_cast<uint16_t*>(b.b.pixels)[py * 600 + px];
            // Clearing the pixel leaves the bitmap blank for the next tile. The count is therefore
            // tiles per pixel; a tile writing one of its own pixels twice still counts once.
            if (pixel) ++counts[py * 600 + px], pixel = 0;
          }
      }
    int inside = 0;
    for (int py = 0; py < 360; ++py)
      for (int px = 0; px < 600; ++px) {
        const int n = counts[py * 600 + px];
        const bool inView = px >= 20 && px < 580 && py >= 20 && py < 340;
        ASSERT_LE(n, inView ? 1 : 0) << rotation << " " << px << "," << py;
        inside += n;
      }
    // A diamond 400 wide and 200 high covers half its box, 40000 pixels, or 16 for each of the
    // 2500 tiles. With no pixel above one, reaching this sum means there are no gaps.
    EXPECT_EQ(inside, 400 * 200 / 2) << "the whole diamond of the flat map, rotation " << rotation;
  }
  std::free(FlatColourTable);
  FlatColourTable = nullptr;
}

// The result is 1 when nothing is left to draw, 0 for a line cut to the rectangle, and 2 for a
// line beyond the side whose rows are kept as a band.
TEST_F(MapPaint, ClipLineToRectCases) {
  const int32_t rect[4] = {10, 10, 20, 20};
  int32_t x0 = 0, y0 = 0, x1 = 5, y1 = 5;
  EXPECT_EQ(ClipLineToRect(&x0, &y0, &x1, &y1, rect, 0), 1);  // above
  // The end points are both input and output, so they are set afresh before each call.
  x0 = 0, y0 = 12, x1 = 5, y1 = 30;
  EXPECT_EQ(ClipLineToRect(&x0, &y0, &x1, &y1, rect, 0), 1);  // left, side flag 0
  x0 = 0, y0 = 12, x1 = 5, y1 = 30;
  EXPECT_EQ(ClipLineToRect(&x0, &y0, &x1, &y1, rect, 1), 2);  // left, side flag 1: a band
  EXPECT_EQ(y0, 12);
  // The line lies wholly left of x 10, so only its rows are cut: 12 is already inside and 30 comes
  // down to the bottom edge, 20.
  EXPECT_EQ(y1, 20);
  x0 = 5, y0 = 5, x1 = 25, y1 = 25;
  EXPECT_EQ(ClipLineToRect(&x0, &y0, &x1, &y1, rect, 0), 0);
  EXPECT_EQ(x0, 10);
  EXPECT_EQ(y0, 10);
  // The far edges belong to the rectangle, so the cut line ends on 20 and not 19.
  EXPECT_EQ(x1, 20);
  EXPECT_EQ(y1, 20);
}

}  // namespace
