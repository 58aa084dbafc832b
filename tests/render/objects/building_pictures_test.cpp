// Houses and industries as the kit draws them: every picture stands on its
// own solid cells at the map's scale, seen from the cell the map draws it
// from, in every view rotation; and a small town of footprints painted
// headless in the four rotations, compared exactly with reviewed references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "platform/core/random.h"
#include "render/objects/building_reach.h"
#include "render/render_cache.h"
#include "tests/engine/image_fixture.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/support/font_pack.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/imb_decoder.h"
#include "tools/lib/kit_names.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_sprites.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_variants.h"

namespace {

constexpr int kSize = 50;
constexpr int kDecorations = 24;  // the shared set of smoke and decorations

// Which pixels a building's pictures cover, as the map draws them from the
// centre of its front cell: the level-0 frames of the images drawn, each at
// its base-pixel offset from that point.
class Coverage {
 public:
  struct Item {
    const ImbFrame* frame;
    int32_t dx, dy;
  };
  explicit Coverage(const std::vector<Item>& items) {
    x0_ = y0_ = 1 << 20;
    int32_t x1 = -(1 << 20), y1 = -(1 << 20);
    for (const Item& i : items) {
      x0_ = std::min(x0_, i.dx + i.frame->x), y0_ = std::min(y0_, i.dy + i.frame->y);
      x1 = std::max(x1, i.dx + i.frame->x + static_cast<int32_t>(i.frame->width));
      y1 = std::max(y1, i.dy + i.frame->y + static_cast<int32_t>(i.frame->height));
    }
    right_ = x1 - 1, bottom_ = y1 - 1;
    picture_ = RgbPicture(x1 - x0_, y1 - y0_);
    static const std::vector<uint8_t> white(768, 255);
    static const uint8_t tint[3] = {255, 255, 255};
    for (const Item& i : items) ok_ = ok_ && ImbDrawFrame(*i.frame, white, tint, i.dx - x0_, i.dy - y0_, &picture_);
  }
  bool ok() const { return ok_; }
  // Whether a colour pixel lies there (shadows only darken the nothing).
  bool Covers(int32_t dx, int32_t dy) const {
    const int x = dx - x0_, y = dy - y0_;
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return false;
    return picture_.rgb[(static_cast<size_t>(y) * picture_.width + x) * 3] == 255;
  }
  int32_t left() const { return x0_; }
  int32_t right() const { return right_; }
  int32_t bottom() const { return bottom_; }

 private:
  int32_t x0_, y0_, right_, bottom_;
  RgbPicture picture_{0, 0};
  bool ok_ = true;
};

// Base-pixel offset of a point of a footprint cell (fractions of the cell
// from its centre, on the ground) from the centre of the cell (fr, fc), in
// view rotation r.
void CellPoint(int r, int row, int col, double u, double v, int fr, int fc, int32_t* dx, int32_t* dy) {
  const double mx = (col - fc + u) * kBuildingTileUnits, my = (row - fr + v) * kBuildingTileUnits;
  BuildingSpotToScreen(r, static_cast<int32_t>(mx), static_cast<int32_t>(my), 0, dx, dy);
}

bool Solid(const BuildingType& t, int row, int col) {
  return row >= 0 && row < 10 && col >= 0 && col < 10 && (t.footprint[row][col] & (kCellSolidLand | kCellSolidWater));
}

// Whether the cell of type t at (row, col) is solid, seen from the front cell
// of rotation r, in every type that shares t's name (and so its pictures).
bool SolidInEveryTypeOfTheName(const BuildingType& t, int r, int row, int col) {
  int fr, fc;
  BuildingFrontCell(t, r, &fr, &fc);
  for (const BuildingType& u : g_BuildingTypes) {
    if (std::strncmp(u.name, t.name, sizeof u.name) != 0) continue;
    int ur, uc;
    if (!BuildingFrontCell(u, r, &ur, &uc) || !Solid(u, ur + row - fr, uc + col - fc)) return false;
  }
  return true;
}

// Every house and industry, in every rotation and both details, with the
// set the kit writes for its name (several farm and port types share one):
// the pictures the map draws cover each solid cell that all types of the
// name have, from its centre out to half-way to its corners, keep within
// the type's solid columns and below its nearest corner, and the smoke
// points lie on what is drawn (the chimney tops).
TEST(BuildingArt, PicturesStandOnTheirSolidCellsAtTheMapsScale) {
  BuildingTypesInit();
  std::map<std::string, ArtSet> written;
  for (const KitBuildingSet& set : KitBuildingSets()) {
    if (g_BuildingTypes[set.type].kind == 0) continue;
    const BuildingType& t = g_BuildingTypes[set.type];
    const int r = set.rotation;
    int fr, fc;
    ASSERT_TRUE(BuildingFrontCell(t, r, &fr, &fc)) << set.type;
    auto made = written.find(set.name);
    if (made == written.end()) made = written.emplace(set.name, ArtBuildingSet(set)).first;
    const ArtSet& art = made->second;
    std::vector<Coverage::Item> items;
    auto frame = [&art](int image) { return &art.images[image].sequences[0].frames[0]; };
    if (const BuildingPartLayout* layout = BuildingPartLayoutOf(set.type))
      for (int i = 0; i < 2; ++i) items.push_back({frame(layout->image[r][i]), layout->dx[r][i], layout->dy[r][i]});
    else
      items.push_back({frame(0), 0, 0});
    const Coverage drawn(items);
    ASSERT_TRUE(drawn.ok()) << set.type;
    int32_t left = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 10; ++col) {
        if (!Solid(t, row, col)) continue;
        for (double u : {-0.5, 0.5})
          for (double v : {-0.5, 0.5}) {
            int32_t dx, dy;
            CellPoint(r, row, col, u, v, fr, fc, &dx, &dy);
            left = std::min(left, dx), right = std::max(right, dx), bottom = std::max(bottom, dy);
          }
        if (!SolidInEveryTypeOfTheName(t, r, row, col)) continue;
        const double points[5][2] = {{0, 0}, {-0.25, -0.25}, {0.25, -0.25}, {0.25, 0.25}, {-0.25, 0.25}};
        for (const auto& p : points) {
          int32_t dx, dy;
          CellPoint(r, row, col, p[0], p[1], fr, fc, &dx, &dy);
          EXPECT_TRUE(drawn.Covers(dx, dy)) << "type " << set.type << " rotation " << r << " cell " << col << "," << row
                                            << " point " << p[0] << "," << p[1] << " at " << dx << "," << dy;
        }
      }
    EXPECT_GE(drawn.left(), left) << "type " << set.type << " rotation " << r;
    EXPECT_LE(drawn.right(), right) << "type " << set.type << " rotation " << r;
    EXPECT_LE(drawn.bottom(), bottom) << "type " << set.type << " rotation " << r;
    for (uint32_t k = 0; k < t.emitterCount; ++k) {
      int32_t dx, dy;
      ASSERT_TRUE(DecorationOffset(g_BuildingEffectPoints[t.emitters[k]], r, &dx, &dy));
      EXPECT_TRUE(drawn.Covers(dx, dy + 1)) << "type " << set.type << " rotation " << r << " smoke point " << k;
    }
  }
}

class BuildingPictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::GroundArt::Prepare();
    MakeGrassWorld(kSize);
    settings_.words[15] = 1;  // the grid shows each footprint's cells
    AutoTileTerrainRect(0, 0, kSize, kSize);
  }
  void TearDown() override {
    for (auto& rotations : g_BuildingTypeImageSets)
      for (auto& row : rotations)
        for (ImageList*& list : row) list = nullptr;
    g_SharedImages[kDecorations].images = nullptr;
    sprites_.Release();
    art_.Release();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  // A house (1 x 1, with a chimney), a textile mill (2 x 2), a tire plant
  // (3 x 1) and an airport (3 x 6, drawn in two pieces).
  struct Placed {
    int type;
    int32_t x, y;
  };
  static constexpr Placed kTown[] = {{25, 19, 24}, {38, 21, 24}, {58, 25, 24}, {119, 30, 24}};

  void PlaceTown() {
    for (const Placed& p : kTown) ASSERT_NE(CreateBuilding(p.x, p.y, p.type, 0, 0, 0, 0), 0u) << p.type;
    InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  }

  void Paint(int rotation) {
    cdv_test::UseFormat(kFormatRgb565);
    ASSERT_TRUE(art_.Load(false));
    for (const KitBuildingSet& b : KitBuildingSets())
      for (const Placed& p : kTown)
        if (!b.lowDetail && b.type == p.type && b.rotation == rotation)
          g_BuildingTypeImageSets[b.type][b.rotation][0] = sprites_.Add(ArtBuildingSet(b).images);
    if (!g_SharedImages[kDecorations].images)
      g_SharedImages[kDecorations].images = sprites_.Add(ArtSharedSprites(kDecorations));
    cdv_test::OwnedBitmap bitmap(640, 360, false);
    PaintViewCentredOn(&bitmap.b, 6, rotation, 26, 24);
    char file[64];
    std::snprintf(file, sizeof file, "buildings_footprints_r%d", rotation);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", file, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  cdv_test::GroundArt art_;
  cdv_test::SpriteArt sprites_;
};

// Every house and industry placed on the map is drawn from the front cell
// its pictures are drawn from, in every rotation.
TEST_F(BuildingPictures, PlacedBuildingsStandOnTheFrontCellOfTheirPictures) {
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    if (g_BuildingTypes[type].kind == 0) continue;
    const uint32_t id = CreateBuilding(25, 25, type, 0, 0, 0, 0);
    ASSERT_NE(id, 0u) << type;
    const Building* b = GetBuilding(id);
    for (int r = 0; r < 4; ++r) {
      int row, col;
      ASSERT_TRUE(BuildingFrontCell(g_BuildingTypes[type], r, &row, &col));
      EXPECT_EQ(b->corner_x - 9 + col, static_cast<int32_t>(b->front_x[r])) << type << " rotation " << r;
      EXPECT_EQ(b->corner_y - 9 + row, static_cast<int32_t>(b->front_y[r])) << type << " rotation " << r;
    }
    DeleteBuilding(id);
  }
}

TEST_F(BuildingPictures, FootprintsInEveryRotation) {
  PlaceTown();
  for (int r = 0; r < 4; ++r) Paint(r);
}

// At every zoom that draws buildings, in every rotation, an 8 x 10 building
// whose front cell lies just beyond the fixed object margin below the view
// still shows its picture there; without its sets loaded the margins are the
// fixed ones.
TEST_F(BuildingPictures, BigBuildingShowsJustBeyondTheFixedMarginAtEveryZoom) {
  constexpr int kType = 89;
  for (int r = 0; r < 4; ++r)
    for (int s = 0; s <= 5; ++s) {
      const ObjectMargins fixed = FixedObjectMargins(s, r), wide = BuildingObjectMargins(s, r);
      EXPECT_EQ(fixed.side, wide.side) << r << " " << s;
      EXPECT_EQ(fixed.below, wide.below) << r << " " << s;
      EXPECT_EQ(fixed.above, wide.above) << r << " " << s;
    }
  cdv_test::UseFormat(kFormatRgb565);
  ASSERT_TRUE(art_.Load(false));
  const uint32_t id = CreateBuilding(25, 20, kType, 0, 0, 0, 0);
  ASSERT_NE(id, 0u);
  InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  const Building* b = GetBuilding(id);
  for (int r = 0; r < 4; ++r) {
    ImageList* set = nullptr;
    for (const KitBuildingSet& k : KitBuildingSets())
      if (!k.lowDetail && k.type == kType && k.rotation == r) set = sprites_.Add(ArtBuildingSet(k).images);
    ASSERT_NE(set, nullptr);
    int32_t fx, fy;
    VertexScreenPos(r, b->front_x[r], b->front_y[r], 0, 0, &fx, &fy);
    for (int zoom = 4; zoom <= 7; ++zoom) {
      const int s = 7 - zoom;
      std::vector<uint8_t> pictures[2];
      for (int drawn = 0; drawn < 2; ++drawn) {
        g_BuildingTypeImageSets[kType][r][0] = drawn ? set : nullptr;
        cdv_test::OwnedBitmap bitmap(200, 100, false);
        MapView view{};
        OpenView(&view, bitmap.b, zoom, r);
        const int32_t below = FixedObjectMargins(s, r).below + 4;
        ScrollViewTo(&view, (fx >> s) - view.width / 2, (fy >> s) - view.height - below);
        MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, g_MapWidth - 1, g_MapHeight - 1);
        MapViewDestroy(&view);
        const uint8_t* pixels = static_cast<const uint8_t*>(bitmap.b.pixels);
        pictures[drawn].assign(pixels, pixels + bitmap.b.width * bitmap.b.height * 2);
      }
      EXPECT_NE(pictures[0], pictures[1]) << "rotation " << r << " zoom " << zoom;
    }
    g_BuildingTypeImageSets[kType][r][0] = nullptr;
  }
}

// A big building (8 x 10 cells) whose front cell lies 200 pixels below a
// view at zoom 6, beyond the fixed object margin, while the back of its
// picture crosses into the view: drawn in a whole paint and in a repaint of
// the view's lower half alone.
TEST_F(BuildingPictures, BigBuildingFrontCellBelowTheViewStaysDrawn) {
  constexpr int kType = 89, kZoom = 6, kBelow = 200;
  cdv_test::UseFormat(kFormatRgb565);
  ASSERT_TRUE(art_.Load(false));
  for (const KitBuildingSet& b : KitBuildingSets())
    if (!b.lowDetail && b.type == kType && b.rotation == 0)
      g_BuildingTypeImageSets[b.type][0][0] = sprites_.Add(ArtBuildingSet(b).images);
  g_SharedImages[kDecorations].images = sprites_.Add(ArtSharedSprites(kDecorations));
  const uint32_t id = CreateBuilding(25, 20, kType, 0, 0, 0, 0);
  ASSERT_NE(id, 0u);
  InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  const Building* b = GetBuilding(id);
  int32_t fx, fy;
  VertexScreenPos(0, b->front_x[0], b->front_y[0], 0, 0, &fx, &fy);
  for (bool partial : {false, true}) {
    cdv_test::OwnedBitmap bitmap(320, 180, false);
    MapView view{};
    OpenView(&view, bitmap.b, kZoom, 0);
    ScrollViewTo(&view, (fx >> (7 - kZoom)) - view.width / 2, (fy >> (7 - kZoom)) - view.height - kBelow);
    MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, g_MapWidth - 1, g_MapHeight - 1);
    if (partial) {
      // The lower half again, as a repaint of a dirty rectangle does it.
      const DrawRect saved = DrawBounds;
      const int32_t half = view.height / 2;
      ClipMode = 1;
      DrawBounds = {0, half, view.width - 1, view.height - 1};
      ClearRect(&bitmap.b, 0, half, view.width - 1, view.height - 1);
      MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, g_MapWidth - 1, g_MapHeight - 1);
      ClipMode = 0;
      DrawBounds = saved;
    }
    MapViewDestroy(&view);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", "buildings_big_front_below",
                                           cdv_test::PictureOf(&bitmap.b), &message))
        << (partial ? "repaint: " : "") << message;
  }
}

}  // namespace
