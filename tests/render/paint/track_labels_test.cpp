// The grade and preview labels of a track piece: their texts and the grade's
// colour by steepness, queued for the tile being painted and drawn in the
// view's overlay font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/draw/bitmap.h"
#include "engine/text/font.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/pool.h"
#include "render/draw_list/draw_list.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/raster/raster_state.h"
#include "render/render_cache.h"
#include "scenario/settings.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/engine/font_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/vertex_index.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/state/game_state.h"
#include "scenario/end/scenario_end.h"
#include "platform/core/language.h"

namespace {

// Sets up by hand the state a paint would have while on tile (10, 10), so that one label can be
// queued without painting a map. The draw queue is open for the whole of each test.
class TrackLabels : public cdv_test::MapDrawTest {
 protected:
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::UseFormat(kFormatRgb565);
    MakeWorld(50, 50);
    // Fills the vertices of rotation 0, which g_Raster.vertices points into below, so it must
    // follow MakeWorld and precede that line.
    RebuildRotationCache(0);
    g_Paint = {};
    g_PaintSwitches = {};
    view_ = MapView{};
    font_.reset(new cdv_test::OwnedFont(3));  // after the format: its colours are converted
    view_.overlay_font = font_->get();
    g_Paint.view = &view_;
    g_Raster.tile_x = 10, g_Raster.tile_y = 10;
    g_Raster.cell = MapCellAt(10, 10);
    g_Raster.vertices = g_RotationVertices[0] + VertexIndex(10, 10, 0);
    // The tile's top corner lands at (32, 40) of the bitmap.
    g_Paint.offset_x = 32 - g_Raster.vertices->x, g_Paint.offset_y = 40 - (g_Raster.vertices->y - 10);
    // Inclusive bounds for a 64 by 64 bitmap; the lower bounds stay zero from the reset above.
    g_Paint.clip_x1 = 63, g_Paint.clip_y1 = 63;
    TrackPiece fresh{};
    fresh.exits = 0x44;
    // The cell holds the piece's pool index, not a pointer; the tests turn it back with
    // GetTrackPiece.
    g_Raster.cell->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &fresh));
    // A fatal failure in SetUp skips the test body, so no label is queued without an open queue.
    ASSERT_TRUE(DrawQueueBegin());
  }
  void TearDown() override {
    // Queued items hold a bare pointer to the font, so the queue closes before the font goes.
    DrawQueueEnd();
    font_.reset();
    // Drops the pointers to the cell and vertices before the base fixture takes the world down.
    g_Raster = {};
    MapDrawTest::TearDown();
  }
  MapView view_;
  std::unique_ptr<cdv_test::OwnedFont> font_;
};

TEST_F(TrackLabels, TheGradeGivesTheTextAndItsColour) {
  const struct {
    int8_t grade;
    uint8_t colour;
    const char* text;
  } cases[] = {{19, 9, "1.9"}, {20, 10, "2.0"}, {39, 10, "3.9"}, {40, 11, "4.0"}};
  for (const auto& c : cases) {
    GetTrackPiece(g_Raster.cell->track_piece)->grade = c.grade;
    QueueTrackGradeLabel();
    // One item each time round shows that the flush at the end of the previous case emptied the
    // queue.
    ASSERT_EQ(1, g_DrawList.count);
    const DrawItem& it = g_DrawList.items[0];
    EXPECT_EQ(kDrawItemText, it.kind);
    EXPECT_EQ(c.colour, it.text_colour) << int(c.grade);
    EXPECT_STREQ(c.text, it.text);
    EXPECT_EQ(font_->get(), it.font);
    // The offsets from SetUp cancel the vertex's own position, so the label lands on fixed
    // coordinates.
    EXPECT_EQ(32, it.x);
    EXPECT_EQ(40, it.y);
    // Drawn, the label's glyphs carry that text colour.
    cdv_test::OwnedBitmap bitmap(64, 64, false);
    g_Paint.target = &bitmap.b;
    g_PaintSwitches.name_labels = true;
    DrawQueueFlush();
    const uint32_t want = Rgb555ToPixel(kTextColourList[c.colour]);
    int hits = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) hits += bitmap.At(x, y) == want;
    // A loose floor: enough pixels to show that glyphs were drawn, without tying the test to their
    // exact shapes.
    EXPECT_GT(hits, 10) << int(c.grade);

  }
}

TEST_F(TrackLabels, ThePreviewLabelShowsCostMarkerAndGradeAndHidesTheCostWhereMoneyIsHidden) {
  // A small table of its own fixes the marker text at index 1, so the result does not depend on a
  // language file. FreeLanguage drops it at the end.
  g_Language = new LanguageTable{};
  g_Language->count = 2;
  g_Language->texts = static_cast<char**>(std::calloc(g_Language->count, sizeof(char*)));
  g_Language->texts[1] = static_cast<char*>(std::malloc(8));
  std::strcpy(g_Language->texts[1], "Mark ");
  TrackPiece* piece = GetTrackPiece(g_Raster.cell->track_piece);
  piece->preview_cost = 125;  // $1,000, shown in thousands
  piece->grade = 25;
  // The text is cost, marker, colour code, grade. Without the diagonal flag three spaces replace
  // the marker. Either free edit or the hide option alone removes the cost and leaves the rest.
  const struct {
    uint8_t flags;
    uint8_t freeEdit, hideMoney;
    const char* text;
  } cases[] = {
      {0, 0, 0, "$1K   [C10]2.5"},
      {kTrackPreviewDiagonal, 0, 0, "$1KMark [C10]2.5"},
      {0, 1, 0, "   [C10]2.5"},
      {kTrackPreviewDiagonal, 0, 1, "Mark [C10]2.5"},
  };
  for (const auto& c : cases) {
    piece->flags = c.flags;
    g_GameState.free_edit = c.freeEdit;
    HideMoneyMapOption() = c.hideMoney;
    QueueTrackPreviewLabel();
    ASSERT_EQ(1, g_DrawList.count);
    EXPECT_STREQ(c.text, g_DrawList.items[0].text);
    // The item's own colour stays 0 because the grade's colour travels inside the text: [C10] is
    // the colour that a grade of 2.5 gets in the test above.
    EXPECT_EQ(0, g_DrawList.items[0].text_colour);
    // Nothing is flushed here, so the test frees the item's heap text itself before it sets the
    // count back for the next case.
    std::free(g_DrawList.items[0].text);
    g_DrawList.count = 0;
  }
  g_GameState.free_edit = 0;
  HideMoneyMapOption() = 0;
  FreeLanguage();
}

// Preview labels show close up while the track tool's dry run shows a line.
TEST_F(TrackLabels, PreviewLabelsNeedAPreviewAndAClosePaint) {
  // Shift 2 is the last that shows the labels; shift 3 turns them off even with a preview, and no
  // preview turns them off at shift 2.
  const struct {
    int32_t shift, shown;
    bool on;
  } cases[] = {{2, 1, true}, {0, 1, true}, {3, 1, false}, {2, 0, false}};
  for (const auto& c : cases) {
    g_Paint.shift = c.shift;
    g_TrackPreviewShown = c.shown;
    MapPaintSetupDetail();
    EXPECT_EQ(c.on, g_PaintSwitches.preview_labels) << c.shift << " " << c.shown;
    // In these cases tile_features must go on and off together with the labels.
    EXPECT_EQ(c.on, g_PaintSwitches.tile_features) << c.shift << " " << c.shown;
  }
  g_TrackPreviewShown = 0;
}

}  // namespace
