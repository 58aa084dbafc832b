/*
 * Checks the box beside a station that lists its waiting cargo and gauges its revenue, first as
 * plain values and then as painted pixels. The fixture puts one station on a 50 x 50 map and sets
 * the global paint state so that the station's centre lands on (kBx, kBy). Each Paint() draws into
 * a fresh bitmap, and the tests count non-zero pixels in rectangles measured from the box's corner
 * (kX2, kY2). Texts, font, images and paint state are global, so they must be in place before
 * painting.
 */
#include "render/cargo_boxes/station_cargo_boxes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/display_colours.h"
#include "platform/core/language.h"
#include "platform/core/pool.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "scenario/settings.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/engine/font_fixture.h"
#include "tests/support/sprite_art.h"
#include "tests/world/world_test_fixture.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/vertex_index.h"
#include "world/state/game_data_init.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"

namespace {

// The data kit's English texts: cargo names and the gauge headings.
void LoadKitTexts() {
  std::string bytes, error;
  ASSERT_TRUE(LngFormat(DatagenLanguageTexts(), "", &bytes, &error)) << error;
  g_Language = ParseLanguageText(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Each started 10,000 takes one segment, up to 104. The quarters count the full 2,500s in the last
// segment, with 0 meaning that it is whole: 12,500 gives 2 segments, the second at 1 quarter,
// while 10,000 gives 1 segment and 0 quarters. Negative counters show nothing, and the largest
// int32 must not overflow.
TEST(CargoBoxGauge, SegmentsAndQuartersOfTheCounter) {
  const struct {
    int32_t counter, segments, quarters;
  } cases[] = {{0, 0, 0},     {-40, 0, 0},    {2500, 1, 1},       {5000, 1, 2},        {10000, 1, 0},
               {12500, 2, 1}, {1039999, 104, 3}, {2000000, 104, 0}, {2147483647, 104, 0}};
  for (const auto& c : cases) {
    const CargoBoxGauge g = CargoBoxGaugeFor(c.counter);
    EXPECT_EQ(c.segments, g.segments) << c.counter;
    EXPECT_EQ(c.quarters, g.quarters) << c.counter;
  }
}

TEST(CargoBoxLine, AmountsBelowTenArePaddedToLineUp) {
  LoadKitTexts();
  const struct {
    int cargo;
    int32_t amount;
    const char* text;
  } cases[] = {{18, 0, "Coal{[HJR][N1] 0}"},
               {18, 9, "Coal{[HJR][N1] 9}"},
               {0, 10, "Pass{[HJR][N1]10}"},
               {19, 1234, "Grn{[HJR][N1]1,234}"}};
  for (const auto& c : cases) {
    char* text = CargoBoxLineText(c.cargo, c.amount);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(c.text, text);
    // The text is allocated for the caller, who has to free it.
    std::free(text);
  }
  // A name longer than any fixed buffer is kept whole.
  const std::string longName(300, 'z');
  // A language text of a single entry, under the id that cargo 3 uses for its name. The old
  // language is freed before the new one takes its place.
  const std::string texts = std::to_string(g_CargoNameTextsAlt[3]) + " \"" + longName + "\"\n";
  FreeLanguage();
  g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  char* text = CargoBoxLineText(3, 77);
  ASSERT_NE(nullptr, text);
  // The first letter comes out as a capital, the rest of the name unchanged.
  EXPECT_EQ("Z" + longName.substr(1) + "{[HJR][N1]77}", std::string(text));
  std::free(text);
  // The first index past the last cargo kind gives null, not a text.
  EXPECT_EQ(nullptr, CargoBoxLineText(kCargoTypeCount, 1));
  FreeLanguage();
}

// The boxes of one station drawn straight into a bitmap, without the frame
// and background pictures, so that only the texts, the pointer and the
// gauge segments show.
class CargoBoxes : public cdv_test::MapDrawTest {
 protected:
  static constexpr int kW = 180, kH = 110;
  static constexpr int32_t kBx = 10, kBy = 12;  // where the station's centre lands

  void SetUp() override {
    MapDrawTest::SetUp();
    // The pixel format comes before BuildUiColours, as the colours are made for the format in use.
    cdv_test::UseFormat(kFormatRgb565);
    BuildUiColours();
    MakeWorld(50, 50);
    RebuildRotationCache(0);
    LoadKitTexts();
    font_.reset(new cdv_test::OwnedFont(1));
    saved_font_ = g_GameDataFonts[0];
    g_GameDataFonts[0] = font_->get();
    saved_list_ = g_SharedImages[10].images;
    g_SharedImages[10].images = art_.Add(ArtSharedSprites(10));
    ASSERT_NE(nullptr, g_SharedImages[10].images);
    const Station fresh{};
    station_ = PoolAlloc(g_StationPool, &fresh);
    Station* st = GetStation(station_);
    // The id is known only once the pool has handed out the record, so it is filled in afterwards.
    st->id = station_;
    st->x = 20, st->y = 20;
    g_Paint = {};
    g_PaintSwitches = {};
    g_Paint.shift = 4;  // zoom 3: the box sits 6 pixels off the station
    g_Paint.main_view = true;
    g_PaintSwitches.cargo_boxes = true;
    // The clip limits are inclusive, hence the 1 taken off.
    g_Paint.clip_x1 = kW - 1, g_Paint.clip_y1 = kH - 1;
    PaintCellSet(0, 20, 20);
    int px, py;
    TilePointToScreen(g_RotationVertices[0] + VertexIndex(20, 20, 0), 31, 31, &px, &py);
    // The offsets are still 0 from the reset above when the tile's middle is projected. Scaled
    // down by the shift of 4, its position is taken from the wanted one: a centre at x = 100 would
    // need an offset of -90 to land on 10.
    g_Paint.offset_x = kBx - (px >> 4), g_Paint.offset_y = kBy - (py >> 4);
  }
  void TearDown() override {
    // The globals get their old pointers back before the font and the images they pointed to are
    // released.
    g_SharedImages[10].images = saved_list_;
    g_GameDataFonts[0] = saved_font_;
    font_.reset();
    art_.Release();
    FreeLanguage();
    MapDrawTest::TearDown();
  }
  Station* St() { return GetStation(station_); }
  // Pixels that are not 0 in an inclusive rectangle.
  static int Drawn(const cdv_test::OwnedBitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += b.At(x, y) != 0;
    return n;
  }
  std::unique_ptr<cdv_test::OwnedBitmap> Paint() {
    std::unique_ptr<cdv_test::OwnedBitmap> b(new cdv_test::OwnedBitmap(kW, kH, false));
    g_Paint.target = &b->b;
    PaintStationCargoBoxes();
    // The caller owns the bitmap and may free it at once, so no pointer to it stays behind in
    // g_Paint.
    g_Paint.target = nullptr;
    return b;
  }
  static constexpr int32_t kX2 = kBx + 6, kY2 = kBy + 6;  // the box's corner
  std::unique_ptr<cdv_test::OwnedFont> font_;
  cdv_test::SpriteArt art_;
  Font* saved_font_ = nullptr;
  ImageList* saved_list_ = nullptr;
  uint32_t station_ = 0;
};

TEST_F(CargoBoxes, NineCargoKindsShowTheFirstSeven) {
  // The supply level is what puts a kind on the list: kind 0 has nothing waiting (0 x 11) and
  // still takes the first line.
  for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8}) St()->supply_level[c] = 1, St()->waiting[c] = static_cast<uint16_t>(c * 11);
  const auto b = Paint();
  // One line every 10 rows from y2 + 6, in the 40 pixels from x2 + 7.
  for (int j = 0; j < 9; ++j) {
    const int y = kY2 + 10 * j + 6;
    if (y + 9 >= kH) break;
    EXPECT_EQ(j < kCargoBoxLines, Drawn(*b, kX2 + 7, y, kX2 + 46, y + 9) > 0) << j;
  }
  // Row kY2 + 76 is the first below the seven lines (6 + 7 x 10), so this covers whatever is left
  // of the bitmap.
  EXPECT_EQ(0, Drawn(*b, kX2 + 7, kY2 + 76, kX2 + 46, kH - 1));
}

// The area counted, 32 x 52 pixels, has room for 8 columns of 13 segments, each segment 3 wide and
// 4 high with a pixel between columns, which makes 104. A counter of 7,500 shows three rows of 3,
// so 9 pixels. The second gauge lies 34 pixels to the right and keeps its 12 pixels, which shows
// that the two fill independently.
TEST_F(CargoBoxes, GaugesFillBySegmentsOfTenThousand) {
  const struct {
    int32_t counter;
    int pixels;  // a segment is 3 x 4; a quarter shows one row of 3
  } cases[] = {{0, 0}, {2500, 3}, {7500, 9}, {10000, 12}, {2000000, 104 * 12}};
  for (const auto& c : cases) {
    St()->revenue_out = c.counter;
    St()->revenue_in = 10000;
    const auto b = Paint();
    EXPECT_EQ(c.pixels, Drawn(*b, kX2 + 56, kY2 + 19, kX2 + 87, kY2 + 70)) << c.counter;
    EXPECT_EQ(12, Drawn(*b, kX2 + 90, kY2 + 19, kX2 + 121, kY2 + 70)) << c.counter;
    // The segment of a single row sits on the bottom row.
    if (c.counter == 2500) { EXPECT_EQ(3, Drawn(*b, kX2 + 56, kY2 + 70, kX2 + 58, kY2 + 70)); }
  }
}

TEST_F(CargoBoxes, OnlyInTheMainViewAndTheStationSubMode) {
  // Cargo and revenue are both set, so an empty bitmap can only come from the switches or from the
  // deleted mark.
  St()->supply_level[18] = 1;
  St()->revenue_out = 50000;
  const struct {
    bool main, boxes;
    bool drawn;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    g_Paint.main_view = c.main;
    g_PaintSwitches.cargo_boxes = c.boxes;
    const auto b = Paint();
    EXPECT_EQ(c.drawn, Drawn(*b, 0, 0, kW - 1, kH - 1) > 0) << c.main << c.boxes;
  }
  // A deleted station has no box.
  g_Paint.main_view = true;
  g_PaintSwitches.cargo_boxes = true;
  St()->deleted = 1;
  // The temporary bitmap lives until the end of the full expression, so Drawn can still read it.
  EXPECT_EQ(0, Drawn(*Paint(), 0, 0, kW - 1, kH - 1));
}

TEST_F(CargoBoxes, APointerLeadsFromTheStationToTheBoxAndAllIsClipped) {
  St()->supply_level[18] = 1;
  St()->revenue_out = 2000000;
  // The right limit cuts through the first gauge, which spans kX2 + 56 to kX2 + 87 and is full at
  // this revenue. Column kX2 + 60 is the last that may be drawn and kX2 + 61 the first that must
  // stay empty.
  g_Paint.clip_x0 = 0, g_Paint.clip_y0 = 0, g_Paint.clip_x1 = kX2 + 60, g_Paint.clip_y1 = kY2 + 40;
  const auto b = Paint();
  // The 5 x 5 square on the station and the line to the corner.
  EXPECT_EQ(25, Drawn(*b, kBx - 2, kBy - 2, kBx + 2, kBy + 2));
  // The line runs diagonally from (10, 12) to (16, 18). The points checked are (15, 17), just
  // outside the corner, and the midpoint (13, 15).
  EXPECT_EQ(g_UiColours.green, b->At(kX2 - 1, kY2 - 1));
  EXPECT_EQ(g_UiColours.green, b->At((kBx + kX2) / 2, (kBy + kY2) / 2));
  EXPECT_EQ(0, Drawn(*b, kX2 + 61, 0, kW - 1, kH - 1));
  EXPECT_EQ(0, Drawn(*b, 0, kY2 + 41, kW - 1, kH - 1));
  // The switches the pass raised are put back.
  EXPECT_EQ(0u, ClipMode);
}

TEST_F(CargoBoxes, TheOverviewToolsStationSubModeSwitchesThemOn) {
  const ViewNotify saved = g_ViewNotify;
  // Static because the hook is a plain function pointer: a lambda that captured locals could not
  // be converted to one.
  static int32_t mode, subMode;
  int32_t (*const installed)() = MapPaintOverviewSubMode;
  // As the main screen answers: the sub-mode while the overview tool (17) is current.
  MapPaintOverviewSubMode = [] { return mode == 17 ? subMode : int32_t{-1}; };
  // Sub-mode 1 counts only while tool 17 is current. With tool 14 the hook answers -1, so the
  // boxes stay off although subMode is 1.
  const struct {
    int32_t mode, subMode;
    bool on;
  } cases[] = {{17, 1, true}, {17, 0, false}, {14, 1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    mode = c.mode, subMode = c.subMode;
    MapPaintSetupDetail();
    EXPECT_EQ(c.on, g_PaintSwitches.cargo_boxes) << c.mode << " " << c.subMode;
  }
  // The hook is global and its lambda reads this test's variables, so the installed one goes back
  // for the tests that follow.
  MapPaintOverviewSubMode = installed;
  g_ViewNotify = saved;
}

}  // namespace
