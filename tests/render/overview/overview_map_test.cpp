// The overview map: scaled terrain, tile features, city dots and the main
// view's frame, painted headless into mini maps of a small world.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/overview/overview_map.h"
#include "scenario/preview/map_preview.h"
#include "tests/render/overview/mini_map_world.h"
#include "ui/controls/game_view.h"

namespace {

using cdv_test::MiniMapWorld;
using cdv_test::kOtherCompany;
using cdv_test::kOwnCompany;
using cdv_test::kWorldW;

class OverviewMap : public MiniMapWorld {
 protected:
  // Paints into a fresh screen with the given draw bounds.
  void PaintWithin(MiniMap* m, DrawRect bounds) {
    DrawBounds = bounds;
    ClipMode = 1;
    PaintMapControl(m->id);
    ClipMode = 0;
  }
  std::vector<uint32_t> Region(int x0, int y0, int x1, int y1) const {
    std::vector<uint32_t> v;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) v.push_back(Pixel(x, y));
    return v;
  }
  void ClearScreen() {
    std::memset(ScreenBitmap.pixels, 0x5A, static_cast<size_t>(ScreenBitmap.width) * ScreenBitmap.height *
                                               (BitmapIs8Bit(&ScreenBitmap) ? 1 : 2));
  }
};

TEST_F(OverviewMap, RepaintingAPartEqualsThatPartOfTheFullPaint) {
  for (uint32_t format : {kFormatRgb565, kFormatPalette}) {
    UseDepth(format);
    MiniMapSetExtent(overview_, 40, 40);  // part of the map: the pieces fall inside it
    MiniMapSetOrigin(overview_, 7, 2);
    for (MiniMap* m : {overview_, route_}) {
      ClearScreen();
      PaintWhole(m);
      const int x0 = ControlScreenX(m), y0 = ControlScreenY(m);
      const std::vector<uint32_t> whole = Region(x0, y0, x0 + m->w - 1, y0 + m->h - 1);
      ClearScreen();
      // Four pieces of odd sizes, as the dirty list would cut them.
      const int cuts[] = {0, 37, 61, m->w};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          PaintWithin(m, DrawRect{x0 + cuts[i], y0 + cuts[j], x0 + cuts[i + 1] - 1, y0 + cuts[j + 1] - 1});
      EXPECT_EQ(Region(x0, y0, x0 + m->w - 1, y0 + m->h - 1), whole) << "control " << m->id << " format " << format;
    }
  }
}

TEST_F(OverviewMap, PixelsOffTheMapAreZeroOrTheFillColourAndNothingLeavesTheBounds) {
  // The 64 x 50 map is centred in the square control: rows above and below
  // it lie off the map.
  for (uint32_t format : {kFormatRgb565, kFormatPalette}) {
    UseDepth(format);
    ClearScreen();
    const uint32_t guard = Pixel(0, 0);
    PaintWhole(overview_);
    const int x0 = ControlScreenX(overview_), y0 = ControlScreenY(overview_);
    const uint32_t off = format == kFormatPalette ? FillColourIndex : 0u;
    EXPECT_EQ(Pixel(x0 + 60, y0), off);
    EXPECT_EQ(Pixel(x0 + 60, y0 + overview_->h - 1), off);
    EXPECT_NE(Pixel(x0 + 60, y0 + 60), off);
    EXPECT_EQ(Pixel(x0 - 1, y0 + 60), guard);
    EXPECT_EQ(Pixel(x0 + overview_->w, y0 + 60), guard);
  }
}

TEST_F(OverviewMap, TheSameScreenPixelAlwaysGetsTheSameVariant) {
  // The seed depends on the screen row and column alone: a control moved by
  // whole tiles shows the same tile's pixels differently, a repaint never.
  ClearScreen();
  PaintWhole(overview_);
  const std::vector<uint32_t> first = Region(4, 4, 123, 123);
  PaintWhole(overview_);
  EXPECT_EQ(Region(4, 4, 123, 123), first);
}

TEST_F(OverviewMap, FeatureBlocksGrowWithTheScale) {
  // One track tile alone in an empty corner; the block is (bw + 1) squared,
  // shifted by bw / 2.
  struct Case {
    int32_t scale, block, shift;
  } cases[] = {{65536, 1, 0}, {131072, 2, 0}, {196608, 3, 1}};
  AddTrack(5, 40, kOtherCompany);
  for (const Case& c : cases) {
    ClearScreen();
    const uint32_t bg = Pixel(0, 0);
    DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
    DrawOverviewFeatures(0, 0, kScreenW - 1, kScreenH - 1, 2, 36, c.scale, c.scale, 0);
    const int px = c.shift + ((3 * c.scale) >> 16), py = c.shift + ((4 * c.scale) >> 16);
    const uint32_t red = Rgb5ToPixel(31, 0, 0);
    int count = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        if (Pixel(x, y) == red) {
          ++count;
          EXPECT_TRUE(x >= px && x < px + c.block && y >= py && y < py + c.block) << x << "," << y;
        }
    EXPECT_EQ(count, c.block * c.block) << "scale " << c.scale;
    EXPECT_EQ(Pixel(px + c.block, py), bg);
  }
}

TEST_F(OverviewMap, TheOuterRingOfTilesIsNeverDrawn) {
  // Row 0 carries track the whole width; at one pixel a tile with the origin
  // at 0 it would land in the first row of the control.
  ClearScreen();
  const uint32_t bg = Pixel(0, 0);
  DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
  AddTrack(kWorldW - 1, 20, kOtherCompany);
  AddTrack(0, 20, kOtherCompany);
  DrawOverviewFeatures(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 65536, 65536, 0);
  for (int x = 0; x < kWorldW; ++x) EXPECT_EQ(Pixel(x, 0), bg) << x;
  EXPECT_EQ(Pixel(0, 20), bg);
  EXPECT_EQ(Pixel(kWorldW - 1, 20), bg);
  EXPECT_EQ(Pixel(46, 3), Rgb5ToPixel(31, 0, 0));
}

TEST_F(OverviewMap, TrackColoursByOwnerElectrificationAndTheHighlightSwitch) {
  struct Case {
    int32_t x, y;
    uint8_t highlight;
    int r, g, b;
  } cases[] = {
      {10, 15, 0, 0, 0, 0},    {22, 15, 0, 16, 0, 0},  {46, 4, 0, 31, 0, 0},   {46, 22, 0, 31, 16, 16},
      {46, 10, 0, 31, 0, 0},   {46, 10, 1, 31, 16, 16}, {20, 16, 0, 0, 0, 0},  {20, 16, 1, 31, 16, 16},
      {10, 15, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FileHeaderBlock()[kHeaderHighlightPassedTrack] = c.highlight;
    ClearScreen();
    DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
    DrawOverviewFeatures(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 65536, 65536, 0);
    EXPECT_EQ(Pixel(c.x, c.y), Rgb5ToPixel(c.r, c.g, c.b)) << c.x << "," << c.y << " highlight " << int(c.highlight);
  }
}

TEST_F(OverviewMap, RiversAndGroundFlagsOrTerritoryBordersAlone) {
  ClearScreen();
  const uint32_t bg = Pixel(0, 0);
  DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
  DrawOverviewFeatures(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 65536, 65536, 0);
  EXPECT_EQ(Pixel(4, 40), g_UiColours.slate);
  EXPECT_EQ(Pixel(52, 5), g_UiColours.darkGrey);
  EXPECT_EQ(Pixel(30, 20), bg);
  ClearScreen();
  DrawOverviewFeatures(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 65536, 65536, 1);
  EXPECT_EQ(Pixel(30, 20), g_UiColours.sage);
  EXPECT_EQ(Pixel(4, 40), bg);
  EXPECT_EQ(Pixel(52, 5), bg);
  EXPECT_EQ(Pixel(10, 15), Rgb5ToPixel(0, 0, 0));  // track shows in both modes
}

TEST_F(OverviewMap, TownsGetAPlusAndAreasAndTownsOnWaterNone) {
  ClearScreen();
  DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
  const uint32_t dot = Rgb5ToPixel(26, 26, 26);
  DrawOverviewCityDots(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 131072, 131072);
  for (auto p : {std::pair<int, int>{20, 16}, {19, 16}, {21, 16}, {20, 15}, {20, 17}, {68, 48}})
    EXPECT_EQ(Pixel(p.first, p.second), dot) << p.first << "," << p.second;
  EXPECT_NE(Pixel(19, 15), dot);
  EXPECT_NE(Pixel(40, 72), dot);  // the area
  EXPECT_NE(Pixel(90, 62), dot);  // the town on the lake
  // A dot whose centre lies one pixel outside the bounds still shows its arm.
  ClearScreen();
  DrawBounds = DrawRect{21, 0, kScreenW - 1, kScreenH - 1};
  DrawOverviewCityDots(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 131072, 131072);
  EXPECT_EQ(Pixel(21, 16), dot);
  EXPECT_NE(Pixel(20, 16), dot);
}

TEST_F(OverviewMap, AScaleOfZeroOrLessPaintsNothing) {
  for (int32_t scale : {0, -65536}) {
    ClearScreen();
    const std::vector<uint32_t> before = Region(0, 0, kScreenW - 1, kScreenH - 1);
    DrawBounds = DrawRect{0, 0, kScreenW - 1, kScreenH - 1};
    MapPaintTerrainScaled(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, scale, 65536);
    DrawOverviewFeatures(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, 65536, scale, 0);
    DrawOverviewCityDots(0, 0, kScreenW - 1, kScreenH - 1, 0, 0, scale, scale);
    EXPECT_EQ(Region(0, 0, kScreenW - 1, kScreenH - 1), before);
  }
  // A control of no size has no scale.
  ControlDesc d = ui_test::Desc(270, 0, 0, 0, 0, kControlMiniMap);
  MiniMap* empty = MiniMapCreate(nullptr, &d);
  WindowAddControl(window_, empty);
  EXPECT_EQ(empty->pixelsPerCellX, 0);
  ClearScreen();
  const std::vector<uint32_t> before = Region(0, 0, kScreenW - 1, kScreenH - 1);
  PaintWhole(empty);
  EXPECT_EQ(Region(0, 0, kScreenW - 1, kScreenH - 1), before);
}

TEST_F(OverviewMap, TheFrameIsWhiteAndItsNearSideThickensByTheRotation) {
  int32_t* view = ShowMainView(16, 64);
  const uint32_t white = Rgb5ToPixel(31, 31, 31);
  struct Case {
    int rotation, dx, dy;
  } cases[] = {{0, 0, -1}, {1, 1, 0}, {2, 0, 1}, {3, -1, 0}};
  for (const Case& c : cases) {
    view[kViewWordRotation] = c.rotation;
    ClearScreen();
    PaintWhole(overview_);
    int32_t p[8];
    MiniMapViewRect(overview_, p);
    EXPECT_EQ(Pixel(p[0], p[1]), white);
    EXPECT_EQ(Pixel(p[4], p[5]), white);
    for (int k = 1; k <= 2; ++k)
      EXPECT_EQ(Pixel(p[6] + c.dx * k, p[7] + c.dy * k), white) << "rotation " << c.rotation << " k " << k;
  }
}

TEST_F(OverviewMap, TheColourPreviewIsTheOverviewScaledOffScreen) {
  // Without the painter the preview stays black; with it, the 117 x 117
  // picture is the overview control's terrain and features.
  std::vector<uint8_t> picture(kSchematicBytes, 0xEE);
  bool (*saved)(uint16_t*) = g_ColourPreviewPainter;
  g_ColourPreviewPainter = nullptr;
  RenderMapPreview(picture.data(), 0);
  for (uint32_t i = 0; i < kColourPreviewBytes; ++i) ASSERT_EQ(picture[i], 0) << i;
  g_ColourPreviewPainter = PaintOverviewPreview;
  for (uint32_t format : {kFormatRgb555, kFormatRgb565, kFormatPalette}) {
    UseDepth(format);
    ClearScreen();
    const std::vector<uint32_t> screen = Region(0, 0, kScreenW - 1, kScreenH - 1);
    RenderMapPreview(picture.data(), 0);
    EXPECT_EQ(Region(0, 0, kScreenW - 1, kScreenH - 1), screen) << "drawn off screen";
    std::vector<uint16_t> px(117 * 117);
    std::memcpy(px.data(), picture.data(), kColourPreviewBytes);
    // Row 0 lies above the 50-row map centred in the square: black. The
    // middle shows land; the own track of row 15 shows black at its tiles.
    EXPECT_EQ(px[0], 0);
    const uint16_t land = px[58 * 117 + 5];
    EXPECT_NE(land, 0);
    EXPECT_EQ(land & 0x8000, 0);
    int red = 0;
    for (uint16_t p : px) red += p == (31 << 10);
    EXPECT_GT(red, 20) << format;  // the other company's track
  }
  g_ColourPreviewPainter = saved;
}

}  // namespace
