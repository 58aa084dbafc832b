/*
 * Checks which items the object painters put in g_DrawList for single map cells, and the two
 * functions that give an object's slope shade and a train unit's sort key. The fixture opens the
 * draw queue over a plain world and fills image tables with a fake list, so painters have
 * something to queue while nothing is drawn. A test then writes cell bits or pool records
 * directly, calls a painter and reads the queued items. The list's count carries over between
 * calls, so tests that paint several cases set it to zero before each one.
 */
#include "render/objects/tile_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/core/pool.h"
#include "render/draw_list/draw_list.h"
#include "render/ground_features.h"
#include "render/map_view.h"
#include "render/objects/cell_objects.h"
#include "render/objects/track_objects.h"
#include "render/overview/overview_map.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "scenario/settings.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/vertex_index.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/track/track.h"

namespace {

TEST(ObjectShade, FollowsTheSlopeShadeMoreWeaklyInSomeRotations) {
  // Slope 16 is neutral. From there, +15 shrinks to 5, 3, 2 and 3 in rotations 0 to 3, and -16 to
  // -5, -4, -2 and -3.
  const struct {
    uint8_t slope;
    int32_t shade[4];
  } cases[] = {{16, {16, 16, 16, 16}}, {31, {21, 19, 18, 19}}, {0, {11, 12, 14, 13}}};
  for (const auto& c : cases)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(c.shade[r], ObjectShadeForTile(c.slope, r)) << int(c.slope) << " " << r;
}

TEST(TrainUnitKey, StateZeroSortsBetweenTheTwoLines) {
  // Line 0 takes the middle order 1; lines 1 and 2 take T and 2 - T.
  EXPECT_EQ(1u, TrainUnitDepthKey(0, 100, 100, 0, 0, 3) >> 30);
  EXPECT_EQ(2u, TrainUnitDepthKey(0, 100, 100, 0, 1, 1) >> 30);
  EXPECT_EQ(0u, TrainUnitDepthKey(0, 100, 100, 0, 2, 1) >> 30);
  EXPECT_EQ(0u, TrainUnitDepthKey(0, 100, 100, 0, 1, 0) >> 30);
  // Further back is larger; the train's part sits in bits 16-23.
  EXPECT_GT(TrainUnitDepthKey(0, 10, 10, 0, 0, 0), TrainUnitDepthKey(0, 20, 20, 0, 0, 0));
  EXPECT_GT(TrainUnitDepthKey(2, 20, 20, 0, 0, 0), TrainUnitDepthKey(2, 10, 10, 0, 0, 0));
  // The fields are added, not or-ed: 0x1FFFF - 200 is 0x1FF37, whose bit 16 carries into the part,
  // so 0x25 reads as 0x26 and the whole key is 0x4026FF37.
  EXPECT_EQ(0x1FFFFu - 200 + (0x25u << 16) + (1u << 30), TrainUnitDepthKey(0, 100, 100, 0x25, 0, 0));
}

// Items queued for single tiles of a plain world; nothing is drawn (no target).
class TileObjects : public cdv_test::MapDrawTest {
 protected:
  void SetUp() override {
    MapDrawTest::SetUp();
    GroundFeatureSlotsInit();
    SetRandomSeed(12345);
    MakeWorld(50, 50);
    RebuildRotationCache(0);
    g_Paint = {};
    g_Paint.shift = 0;
    g_PaintSwitches = {};
    ASSERT_TRUE(DrawQueueBegin());
    // Only rotation 0 and kinds 1 to 13 get a list; a test that paints another rotation must fill
    // in its own.
    for (int k = 1; k < 14; ++k) g_GroundFeatureImageSets[0][k] = FakeList();
    for (int i = 0; i < kSharedImageCount; ++i) saved_[i] = g_SharedImages[i].images;
  }
  void TearDown() override {
    // Emptied first, so that closing the queue meets no item that holds the fake list.
    g_DrawList.count = 0;
    DrawQueueEnd();
    for (int k = 1; k < 14; ++k) g_GroundFeatureImageSets[0][k] = nullptr;
    for (int i = 0; i < kSharedImageCount; ++i) g_SharedImages[i].images = saved_[i];
    for (auto& row : g_VehicleTypeImageSets) row[0] = nullptr;
    MapDrawTest::TearDown();
  }
  // Only compared, never drawn.
  static ImageList* FakeList() { return reinterpret_cast<ImageList*>(&g_DrawList); }
  // Kind sits in the low four bits of b2 and density in the low five of b3; the upper bits stay as
  // they were. Neither argument is masked, so kind must stay within 15 and density within 31.
  // Shade 16 is the neutral one.
  static void Forest(int32_t x, int32_t y, int kind, int density) {
    MapCell* c = MapCellAt(x, y);
    c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | kind);
    c->b3 = static_cast<uint8_t>((c->b3 & 0xE0) | density);
    c->b6 |= 0x04;
    c->shade = 16;
  }
  ImageList* saved_[kSharedImageCount];
};

TEST_F(TileObjects, TreesFollowTheirDensityAndImageRanges) {
  // The count follows density for kinds 1, 4, 5 and 6, while kinds 3 and 11 queue a single item
  // here and kind 12 queues two at density 1. maxImage is an upper bound, not the expected image.
  const struct {
    int kind, density, count, maxImage;
  } cases[] = {{5, 0, 0, 0}, {5, 3, 3, 5}, {1, 7, 7, 7}, {4, 5, 5, 2}, {6, 4, 4, 3}, {3, 9, 1, 9}, {11, 4, 1, 2},
               {12, 1, 2, 2}, {14, 5, 0, 0}, {15, 5, 0, 0}};
  for (const auto& c : cases) {
    g_DrawList.count = 0;
    Forest(10, 10, c.kind, c.density);
    PaintGroundFeatures(10, 10);
    EXPECT_EQ(c.count, g_DrawList.count) << c.kind << " " << c.density;
    for (int i = 0; i < g_DrawList.count; ++i) EXPECT_LE(g_DrawList.items[i].image_index, c.maxImage) << c.kind;
    for (int i = 1; i < g_DrawList.count && c.kind < 10 && c.kind != 3; ++i)
      EXPECT_LE(g_DrawList.items[i - 1].y, g_DrawList.items[i].y);
  }
}

// A forest tile's trees go back to front: the trees placed, walking its 16
// slots round from the hash's one and leaving out those beside track, in a
// stable sort by screen y. Random kinds, densities, slopes, track marks,
// rotations and levels.
TEST_F(TileObjects, TreesQueueAsAStableSortOfThePlacedOnes) {
  constexpr uint32_t kHashStep = 1103515245u;
  std::mt19937 rng(31);
  for (int r = 0; r < 4; ++r)
    for (int k = 1; k < 14; ++k) g_GroundFeatureImageSets[r][k] = FakeList();
  for (int round = 0; round < 400; ++round) {
    const int32_t x = 5 + static_cast<int32_t>(rng() % 40), y = 5 + static_cast<int32_t>(rng() % 40);
    const int r = static_cast<int>(rng() % 4);
    static const int kKinds[] = {1, 2, 4, 5, 6, 7, 8, 9};
    const int kind = kKinds[rng() % 8], density = static_cast<int>(rng() % 32);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        g_VertexHeights[MapVertexIndex(x + dx, y + dy)].height = static_cast<int16_t>(rng() % 3 * (rng() % 40));
    MapCell* c = MapCellAt(x, y);
    c->b6 = static_cast<uint8_t>(c->b6 & ~0x08);
    if (rng() % 3 == 0) c->b6 |= 0x08;
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}}) {
      MapCell* n = MapCellAt(nx, ny);
      n->b6 = static_cast<uint8_t>((n->b6 & ~0x10) | (rng() % 2 ? 0x10 : 0));
    }
    Forest(x, y, kind, density);
    // The corner heights have just changed, so the cached screen vertices must be rebuilt before
    // the expected positions are read from them.
    InvalidateRotationRect(x, y, x, y, r);
    RebuildRotationCache(r);
    g_Paint.rotation = r;
    g_Paint.shift = static_cast<int>(rng() % 6);
    g_Paint.offset_x = static_cast<int32_t>(rng() % 100), g_Paint.offset_y = static_cast<int32_t>(rng() % 100);
    // The placed trees as the walk meets them.
    struct Tree {
      int32_t x, y;
      uint8_t image;
    };
    std::vector<Tree> placed;
    // One bit per neighbouring side with track; a slot is dropped when its own sides share any of
    // them.
    uint32_t sides = 0;
    if (c->b6 & 0x08) {
      if (MapCellAt(x - 1, y)->b6 & 0x10) sides |= 0x40;
      if (MapCellAt(x, y - 1)->b6 & 0x10) sides |= 0x01;
      if (MapCellAt(x + 1, y)->b6 & 0x10) sides |= 0x04;
      if (MapCellAt(x, y + 1)->b6 & 0x10) sides |= 0x10;
    }
    PaintCellSet(r, x, y);
    const ScreenVertex* top = g_RotationVertices[r] + VertexIndex(x, y, r);
    uint32_t h = ((static_cast<uint32_t>(c->b0) << 2) | (c->b1 >> 6)) + static_cast<uint32_t>(x) +
                 static_cast<uint32_t>(y) * kHashStep;
    // The walk starts at the hash's low four bits and goes down by one, 0 wrapping to 15.
    // Densities above 16 come round to the same slots again.
    uint32_t slot = h & 15;
    for (int i = 0; i < density; ++i, slot = (slot + 15) & 15) {
      h += kHashStep;
      const uint32_t range = kind == 6 || kind == 7 ? 4 : kind == 5 || kind == 9 ? 6 : kind == 4 ? 3 : 8;
      // Images come from the hash's low bits, and values past the range are drawn again. Range 6
      // uses mask 7: as the step is 5 modulo 8, an image of 1 moves to 6, is refused and becomes
      // 3.
      const uint32_t bits = range == 8 || range == 6 ? 7 : 3;
      uint32_t image = h & bits;
      while (image >= range) h += kHashStep, image = h & bits;
      // This comes after the image is chosen, so a dropped tree still uses up its hash steps and
      // its share of the density, and later trees keep their images.
      if (GroundFeatureSlots[slot].sides & sides) continue;
      int px, py;
      TilePointToScreen(top, static_cast<int>(GroundFeatureSlots[slot].point[2 * r]),
                        static_cast<int>(GroundFeatureSlots[slot].point[2 * r + 1]), &px, &py);
      placed.push_back({px, py, static_cast<uint8_t>(image)});
    }
    // Sorted on the full-size y, before the zoom shift: at shift 5, y 40 and 33 both become 1, yet
    // 33 must still come first. Ties keep the order of the walk.
    std::stable_sort(placed.begin(), placed.end(), [](const Tree& a, const Tree& b) { return a.y < b.y; });
    g_DrawList.count = 0;
    PaintGroundFeatures(x, y);
    ASSERT_EQ(static_cast<int>(placed.size()), g_DrawList.count) << round;
    const int s = g_Paint.shift;
    for (size_t i = 0; i < placed.size(); ++i) {
      const DrawItem& it = g_DrawList.items[i];
      ASSERT_EQ(placed[i].image, it.image_index) << "round " << round << " tree " << i;
      ASSERT_EQ(g_Paint.offset_x + (placed[i].x >> s), it.x) << "round " << round << " tree " << i;
      ASSERT_EQ(g_Paint.offset_y + (placed[i].y >> s), it.y) << "round " << round << " tree " << i;
    }
  }
  // TearDown clears these tables for rotation 0 only, so the lists added here for rotations 1 to 3
  // are taken out by hand.
  for (int r = 1; r < 4; ++r)
    for (int k = 1; k < 14; ++k) g_GroundFeatureImageSets[r][k] = nullptr;
}

TEST_F(TileObjects, TreesBesideTrackAreLeftOut) {
  // Sixteen trees visit each slot exactly once, so the number dropped does not depend on where the
  // hash starts.
  Forest(10, 10, 1, 16);
  PaintGroundFeatures(10, 10);
  const int alone = g_DrawList.count;
  g_DrawList.count = 0;
  MapCellAt(10, 10)->b6 |= 0x08;
  for (auto [x, y] : {std::pair{9, 10}, {10, 9}, {11, 10}, {10, 11}}) MapCellAt(x, y)->b6 |= 0x10;
  PaintGroundFeatures(10, 10);
  EXPECT_LT(g_DrawList.count, alone);
}

TEST_F(TileObjects, MastsByOrientationAndDoubleTrack) {
  for (int r = 0; r < 4; ++r) g_SharedImages[28 + r].images = FakeList();
  TrackPiece fresh{};
  fresh.exits = 0x44;
  fresh.flags = 0x08;
  const uint32_t id = PoolAlloc(g_TrackPiecePool, &fresh);
  MapCellAt(10, 10)->track_piece = static_cast<uint16_t>(id);
  // Flag 0x08 is needed for a mast at all, and 0x01 makes it two, the first with image 7 for mast
  // 1. Mast 3 takes the front key, and mast 4 queues nothing.
  const struct {
    uint8_t mast, flags;
    int count;
    uint8_t image;
    uint32_t key;
  } cases[] = {{0, 0x08, 1, 0, kDepthKeyBack},  {3, 0x08, 1, 3, kDepthKeyFront}, {1, 0x09, 2, 7, kDepthKeyBack},
               {4, 0x08, 0, 0, 0},              {2, 0x00, 0, 0, 0}};
  for (const auto& c : cases) {
    g_DrawList.count = 0;
    GetTrackPiece(id)->mast = c.mast;
    GetTrackPiece(id)->flags = c.flags;
    PaintElectricMasts(10, 10);
    ASSERT_EQ(c.count, g_DrawList.count) << int(c.mast);
    // With nothing queued, items[0] still holds an earlier case's item.
    if (!c.count) continue;
    EXPECT_EQ(c.image, g_DrawList.items[0].image_index);
    EXPECT_EQ(c.key, g_DrawList.items[0].depth_key);
    EXPECT_EQ(kDrawObjectMast, g_DrawList.items[0].object_kind);
  }
}

TEST_F(TileObjects, ACellQueuesAtMostTwentyUnits) {
  g_PaintSwitches.particles_and_trains = true;
  int row = -1;
  for (int v = 0; v < kVehicleTypeCount && row < 0; ++v)
    if (g_VehicleTypes[v].prefix[0]) row = v;
  ASSERT_GE(row, 0);
  g_VehicleTypeImageSets[row][0] = FakeList();
  for (int i = 0; i < 25; ++i) {
    TrainUnit u{};
    u.vehicle_type = static_cast<uint8_t>(row);
    u.x = 10, u.y = 10, u.sub_x = i * 2, u.sub_y = 32, u.train = static_cast<int16_t>(i % 3);
    const uint32_t id = PoolAlloc(g_TrainUnitPool, &u);
    GetTrainUnit(id)->id = static_cast<int16_t>(id);
    CellObjectInsert(*MapCellAt(10, 10), kCellObjectTrainUnit, id);
  }
  PaintObjectsOf(10, 10);
  ASSERT_EQ(kMaxUnitsPerCell, g_DrawList.count);
  // A larger key lies further back, so the keys may not rise along the list.
  for (int i = 1; i < g_DrawList.count; ++i) EXPECT_GE(g_DrawList.items[i - 1].depth_key, g_DrawList.items[i].depth_key);
  for (int i = 0; i < g_DrawList.count; ++i) EXPECT_EQ(kDrawObjectTrainUnit, g_DrawList.items[i].object_kind);
}

TEST_F(TileObjects, ABridgeEndIsQueuedOnceFromTheLowerCell) {
  for (int r = 0; r < 4; ++r) g_SharedImages[39 + r].images = FakeList();
  // A ramp of two end cells: (9, 10) raised, (10, 10) on the ground east of it.
  auto end = [](int32_t x, int32_t y, uint8_t exits, uint8_t flags) {
    TrackPiece fresh{};
    fresh.exits = exits;
    fresh.flags = flags;
    fresh.bridge_picture = 5;
    const uint32_t id = PoolAlloc(g_TrackPiecePool, &fresh);
    MapCellAt(x, y)->track_piece = static_cast<uint16_t>(id);
    MapCellAt(x, y)->b2 |= 0x80;
  };
  end(9, 10, 0x44, 0x40);
  end(10, 10, 0x44, 0x00);
  PaintBridgeParts(9, 10);
  EXPECT_EQ(0, g_DrawList.count);  // the nearer cell draws it
  PaintBridgeParts(10, 10);
  // The ramp gives two items, a back part with the piece's own picture 5 and a front part with the
  // next, 6. Both carry the raised cell's x, 9, though (10, 10) was painted.
  ASSERT_EQ(2, g_DrawList.count);
  EXPECT_EQ(kDepthKeyBack, g_DrawList.items[0].depth_key);
  EXPECT_EQ(kDepthKeyFront, g_DrawList.items[1].depth_key);
  EXPECT_EQ(5, g_DrawList.items[0].image_index);
  EXPECT_EQ(6, g_DrawList.items[1].image_index);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(kDrawObjectBridgePart, g_DrawList.items[i].object_kind);
    EXPECT_EQ(9, g_DrawList.items[i].tile_x);
  }
}

// On a track-detail cell a bridge is dimmed unless it is the local company's,
// and then too when it shows as passed while the map's option is on.
TEST_F(TileObjects, BridgeShadesByOwnerPassedFlagAndMapOption) {
  for (int r = 0; r < 4; ++r) g_SharedImages[50 + r].images = FakeList();
  TrackPiece fresh{};
  fresh.exits = 0x44;
  MapCell* cell = MapCellAt(10, 10);
  cell->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &fresh));
  cell->b3 |= 0x40;  // a span
  TrackPiece* piece = GetTrackPiece(cell->track_piece);
  const int32_t savedCompany = g_CurrentCompanyId;
  g_CurrentCompanyId = 3;
  uint8_t& option = FileHeaderBlock()[kHeaderHighlightPassedTrack];
  // Owner 3 is the local company. Without the detail bit the shade stays 16 even for owner 4; with
  // it, owner 4 gets 8, and owner 3 gets 8 only when passed and option are both 1.
  const struct {
    uint8_t detail, owner, passed, option, shade;
  } cases[] = {
      {0, 4, 1, 1, 16}, {1, 3, 0, 0, 16}, {1, 3, 0, 1, 16}, {1, 3, 1, 0, 16},
      {1, 3, 1, 1, 8},  {1, 4, 0, 0, 8},  {1, 4, 1, 1, 8},
  };
  for (const auto& c : cases) {
    g_DrawList.count = 0;
    cell->b2 = static_cast<uint8_t>((cell->b2 & ~0x20) | (c.detail ? 0x20 : 0));
    piece->owner = c.owner;
    piece->flags = c.passed ? 0x80 : 0;
    option = c.option;
    PaintBridgeParts(10, 10);
    ASSERT_EQ(1, g_DrawList.count);
    EXPECT_EQ(c.shade, g_DrawList.items[0].shade)
        << int(c.detail) << " " << int(c.owner) << " " << int(c.passed) << " " << int(c.option);
  }
  option = 0;
  g_CurrentCompanyId = savedCompany;
}

// A town lot stands at its density's place (density 0 in rotation 0 at
// (36, 59); the facing bits turn it about the centre) with its density as
// image; densities past the places draw nothing, nor does a lot beside track.
TEST_F(TileObjects, TownLotsStandAtTheirDensitysPlace) {
  const ScreenVertex* top = g_RotationVertices[0] + VertexIndex(10, 10, 0);
  // Each density from 0 to 3 turns the place a quarter within a 64-unit cell, (x, y) becoming (y,
  // 64 - x), so (36, 59) goes to (59, 28). Density 20 is back at the first place and 23 at the
  // fourth.
  const struct {
    int density, count, sx, sy;
  } cases[] = {{0, 1, 36, 59}, {1, 1, 59, 28}, {2, 1, 28, 5}, {3, 1, 5, 36}, {20, 1, 36, 59}, {23, 1, 5, 36},
               {24, 0, 0, 0}, {31, 0, 0, 0}};
  for (const auto& c : cases) {
    g_DrawList.count = 0;
    Forest(10, 10, 13, c.density);
    PaintGroundFeatures(10, 10);
    ASSERT_EQ(c.count, g_DrawList.count) << c.density;
    if (!c.count) continue;
    const DrawItem& it = g_DrawList.items[0];
    int px, py;
    // SetUp leaves shift and offsets at zero, so the item's position equals the tile point
    // unscaled.
    TilePointToScreen(top, c.sx, c.sy, &px, &py);
    EXPECT_EQ(px, it.x) << c.density;
    EXPECT_EQ(py, it.y) << c.density;
    EXPECT_EQ(c.density, it.image_index);
    EXPECT_EQ(kDrawObjectGroundFeature, it.object_kind);
  }
  // Every slot meets some side: with track all round, no lot is placed.
  g_DrawList.count = 0;
  Forest(10, 10, 13, 0);
  MapCellAt(10, 10)->b6 |= 0x08;
  for (auto [x, y] : {std::pair{9, 10}, {10, 9}, {11, 10}, {10, 11}}) MapCellAt(x, y)->b6 |= 0x10;
  PaintGroundFeatures(10, 10);
  const uint32_t type = (static_cast<uint32_t>(MapCellAt(10, 10)->b0) << 2) | (MapCellAt(10, 10)->b1 >> 6);
  // A lot uses the starting slot without a walk. As 1103515245 is 13 modulo 16, the y term adds
  // 130, which is 2, and x adds 10, so the slot is (type + 12) & 15. In the check below, 0x55
  // joins the four side bits.
  const uint32_t slot = (type + 10 + 10 * 1103515245u) & 15;
  EXPECT_EQ(GroundFeatureSlots[slot].sides & 0x55 ? 0 : 1, g_DrawList.count);
}

}  // namespace
