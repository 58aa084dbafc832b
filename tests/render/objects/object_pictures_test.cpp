// What stands on the map, painted headless over the ground of a small fixed
// world: houses, industries, a station, forests of every kind, a bridge,
// electrified track, smoke and a train, in 16-bit and 8-bit pixels at zooms
// 7 and 5, compared exactly with reviewed references.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/render/map_draw_fixture.h"
#include "engine/display_colours.h"
#include "platform/backend/backend_null.h"
#include "platform/core/pool.h"
#include "render/draw_list/draw_list.h"
#include "render/ground_features.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "sim/trains/effect_particle.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "tests/support/font_pack.h"
#include "tests/engine/image_fixture.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tests/world/world_test_fixture.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/kit_names.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_heights.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/track/track.h"

namespace {

constexpr int kSize = 50;
// Houses of the town, industries of four kinds and a station of three tiles.
constexpr int kHouseTypes[] = {25, 26, 27, 28, 29, 30, 31, 32};
constexpr int kSteelMill = 57, kCoalMine = 52, kLumberMill = 24, kGrainFarm = 33, kStation = 16;

class ObjectPictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;  // map views load their label fonts by zoom
  void SetUp() override {
    MapDrawTest::SetUp();
    GroundFeatureSlotsInit();
    SetRandomSeed(12345);
    MakeWorld(kSize, kSize);
    for (int w : {2, 3, 4, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;
    BuildWorld();
  }
  void TearDown() override {
    ReleaseSprites();
    ground_.Release();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  void ReleaseSprites() {
    for (int t : used_types_)
      for (auto& row : g_BuildingTypeImageSets[t])
        for (ImageList*& list : row) list = nullptr;
    for (int v : used_vehicles_)
      for (ImageList*& list : g_VehicleTypeImageSets[v]) list = nullptr;
    for (int i : used_shared_) g_SharedImages[i].images = nullptr;
    sprites_.Release();
  }

  // The sprite sets of the kit for what the world holds, in the current depth
  // and one view rotation (making them is most of the test's time).
  void LoadSprites(int rotation) {
    ASSERT_TRUE(sprites_.LoadFeatureSets(rotation));
    for (const KitBuildingSet& b : KitBuildingSets()) {
      if (b.lowDetail || b.style != 0 || b.rotation != rotation) continue;
      bool used = false;
      for (int t : used_types_) used = used || t == b.type;
      if (used) g_BuildingTypeImageSets[b.type][b.rotation][0] = sprites_.Add(ArtBuildingSet(b).images);
    }
    for (const KitVehicleSet& v : KitVehicleSets()) {
      bool used = false;
      for (int u : used_vehicles_) used = used || u == v.row;
      if (used && v.rotation == rotation)
        g_VehicleTypeImageSets[v.row][v.rotation] = sprites_.Add(ArtVehicleSet(v).images);
    }
    for (int i : used_shared_)
      if (!g_SharedImages[i].images) g_SharedImages[i].images = sprites_.Add(ArtSharedSprites(i));
  }

  void SetTerrain(int32_t x, int32_t y, int cls) {
    const int type = g_TerrainClasses[cls].groupStart[0];
    MapCell* c = MapCellAt(x, y);
    c->b0 = static_cast<uint8_t>(type >> 2);
    c->b1 = static_cast<uint8_t>((c->b1 & 0x3F) | ((type & 3) << 6));
  }

  uint16_t AddPiece(int32_t x, int32_t y, uint8_t exits, uint8_t flags) {
    TrackPiece fresh{};
    fresh.exits = exits;
    fresh.flags = flags;
    const uint32_t id = PoolAlloc(g_TrackPiecePool, &fresh);
    MapCell* c = MapCellAt(x, y);
    c->track_piece = static_cast<uint16_t>(id);
    c->b6 |= 0x10;
    return static_cast<uint16_t>(id);
  }

  void AddUnit(int32_t x, int32_t y, int vehicle, int heading, int16_t id) {
    TrainUnit u{};
    u.vehicle_type = static_cast<uint8_t>(vehicle);
    u.x = static_cast<int16_t>(x), u.y = static_cast<int16_t>(y);
    u.sub_x = 32, u.sub_y = 32;
    u.heading = heading;
    u.train = 1;
    const uint32_t pid = PoolAlloc(g_TrainUnitPool, &u);
    GetTrainUnit(pid)->id = static_cast<int16_t>(pid);
    (void)id;
    CellObjectInsert(*MapCellAt(x, y), kCellObjectTrainUnit, pid);
  }

  void AddSmoke(int32_t x, int32_t y, int image, int height) {
    EffectParticle e{};
    e.kind = 1;
    e.image = static_cast<uint8_t>(image);
    e.x = static_cast<uint16_t>(x), e.y = static_cast<uint16_t>(y);
    e.sub_x = 40, e.sub_y = 24;
    e.height = static_cast<int16_t>(height);
    const uint32_t id = PoolAlloc(g_EffectParticlePool, &e);
    CellObjectInsert(*MapCellAt(x, y), kCellObjectParticle, id);
  }

  void BuildWorld() {
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x) SetTerrain(x, y, (x / 8 + y / 8) % 3);
    // A canal under the bridge.
    for (int32_t y = 0; y < 24; ++y) SetTerrain(12, y, kTerrainWater);
    for (int32_t y = 0; y <= 24; ++y) g_VertexHeights[MapVertexIndex(12, y)].height = -4;
    // The town's houses.
    int n = 0;
    for (int32_t y = 3; y <= 7; y += 2)
      for (int32_t x = 3; x <= 9; x += 2, ++n) {
        const int t = kHouseTypes[n % 8];
        used_types_.push_back(t);
        CreateBuilding(x, y, t, 0, 0, 0, 0);
      }
    const struct {
      int type;
      int32_t x, y;
    } industries[] = {{kSteelMill, 17, 4}, {kCoalMine, 20, 10}, {kLumberMill, 16, 19}, {kGrainFarm, 4, 18}};
    for (const auto& i : industries) {
      used_types_.push_back(i.type);
      CreateBuilding(i.x, i.y, i.type, 0, 0, 0, 0);
    }
    // Electrified track along row 12 across the canal, with a station.
    g_GameState.electric_track_cells = 1;
    for (int32_t x = 1; x < 24; ++x) {
      TileOverlayAdd(x, 12, MakeTileOverlay(ArtTrackPiece(2, 6), kTerrainImagesTrack, kOverlayTrack));
      const uint16_t id = AddPiece(x, 12, 0x44, 0x08);
      GetTrackPiece(id)->mast = static_cast<uint8_t>(x % 2 ? 0 : 2);
    }
    MapCell* span = MapCellAt(12, 12);
    span->b3 |= 0x40;
    // The middle of a span running east-west.
    GetTrackPiece(span->track_piece)->span = static_cast<uint8_t>((2 << 5) | 0x08);
    used_types_.push_back(kStation);
    CreateBuilding(8, 13, kStation, 0, 0, 0, 0);
    // A train of an engine and two cars east of the canal, with its smoke.
    int engine = -1, car = -1;
    for (int v = 0; v < kVehicleTypeCount; ++v) {
      if (!g_VehicleTypes[v].prefix[0]) continue;
      if (engine < 0 && g_VehicleTypes[v].engineModel >= 0) engine = v;
      if (car < 0 && g_VehicleTypes[v].cargo >= 0 && g_VehicleTypes[v].cargo != 127) car = v;
    }
    ASSERT_GE(engine, 0);
    ASSERT_GE(car, 0);
    used_vehicles_ = {engine, car};
    AddUnit(17, 12, engine, 2, 1);
    AddUnit(16, 12, car, 2, 2);
    AddUnit(15, 12, car, 2, 3);
    AddSmoke(17, 12, 1, 60);
    AddSmoke(18, 4, 5, 90);
    // Forests and ground cover of every kind in a band along the bottom.
    for (int k = 1; k <= 12; ++k)
      for (int32_t y = 14; y <= 16; ++y) {
        MapCell* c = MapCellAt(k + 5, y);
        if (c->track_piece || (c->b2 & 0x10) || c->object_head) continue;
        c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | k);
        c->b3 = static_cast<uint8_t>((c->b3 & 0xE0) | (k == 3 || k >= 10 ? 2 : 3 + (y - 14) * 2));
        c->b6 |= 0x04 | (y == 14 ? 0x08 : 0);
      }
    used_shared_ = {1, 24, 28, 29, 30, 31, 50, 51, 52, 53};
    InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  }

  void Paint(const char* format, uint32_t code, int zoom, int rotation) {
    std::unique_ptr<cdv_test::OwnedBitmap> bitmap = PaintView(code, zoom, rotation);
    ASSERT_TRUE(bitmap);
    char name[64];
    std::snprintf(name, sizeof name, "objects_z%d_r%d_%s", zoom, rotation, format);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&bitmap->b), &message))
        << message;
  }

  // The view around the canal's bridge, painted whole, or only inside clip
  // (as a dirty rectangle) over a grey ground.
  std::unique_ptr<cdv_test::OwnedBitmap> PaintView(uint32_t code, int zoom, int rotation,
                                                   const DrawRect* clip = nullptr) {
    cdv_test::UseFormat(code);
    const bool eight = code == kFormatPalette;
    if (eight) cdv_test::UseKitPalette();
    // The sets are made once per depth and rotation.
    if (loaded_depth_ != (eight ? 8 : 16)) {
      ReleaseSprites();
      if (!ground_.Load(eight)) {
        ADD_FAILURE() << "the ground art did not load";
        return nullptr;
      }
      loaded_depth_ = eight ? 8 : 16;
      loaded_rotations_ = 0;
    }
    if (!(loaded_rotations_ >> rotation & 1)) LoadSprites(rotation);
    loaded_rotations_ |= 1 << rotation;
    const int w = zoom == 7 ? 240 : 320, h = zoom == 7 ? 160 : 240;
    auto owned = std::make_unique<cdv_test::OwnedBitmap>(w, h, eight);
    cdv_test::OwnedBitmap& bitmap = *owned;
    if (clip)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.Set(x, y, eight ? 7 : 0x8410);
    MapView view{};
    view.zoom = 5;
    view.width = w;
    view.height = h;
    MapViewCreate(&view);
    NullBackendSetTicks(5000);
    RotateViewTo(&view, rotation);
    ZoomViewTo(&view, zoom);
    const int32_t cx0 = zoom == 7 ? 12 : 12, cy0 = zoom == 7 ? 12 : 11;
    int32_t cx, cy;
    VertexScreenPos(rotation, cx0, cy0, 0, 0, &cx, &cy);
    ScrollViewTo(&view, (cx >> (7 - zoom)) - w / 2, (cy >> (7 - zoom)) - h / 2);
    if (clip) ClipMode = 1, DrawBounds = *clip;
    MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, kSize - 1, kSize - 1);
    ClipMode = 0;
    ResetDirtyRect();
    MapViewDestroy(&view);
    return owned;
  }

  cdv_test::GroundArt ground_;
  cdv_test::SpriteArt sprites_;
  std::vector<int> used_types_, used_vehicles_, used_shared_;
  int loaded_depth_ = 0, loaded_rotations_ = 0;
};

TEST_F(ObjectPictures, ZoomsAndRotationsIn16Bit) {
  for (int zoom : {7, 5})
    for (int r = 0; r < 4; ++r) Paint("rgb565", kFormatRgb565, zoom, r);
}

TEST_F(ObjectPictures, ZoomsIn8Bit) {
  for (int zoom : {7, 5}) Paint("8bit", kFormatPalette, zoom, 1);
}

// The draw list leaves out sprites, and rows of sprites, that later ones
// cover: the pictures are those of drawing every item, with dense forests
// of every kind (fixed, then random) beside everything else the world
// holds, at every zoom that draws objects, in every rotation and both
// depths, whole and through a dirty rectangle.
TEST_F(ObjectPictures, LeavingOutCoveredSpritesChangesNoPicture) {
  std::mt19937 rng(8383);
  for (int layout = 0; layout < 2; ++layout) {
    for (int32_t y = 17; y < 34; ++y)
      for (int32_t x = 4; x < 30; ++x) {
        MapCell* c = MapCellAt(x, y);
        if (c->track_piece || (c->b2 & 0x10) || c->object_head) continue;
        const int kind = layout == 0 ? 1 + (x + y) % 9 : 1 + static_cast<int>(rng() % 13);
        const int density = layout == 0 ? 31 - (x % 3) * 5 : static_cast<int>(rng() % 32);
        c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | kind);
        c->b3 = static_cast<uint8_t>((c->b3 & 0xE0) | density);
        c->b6 |= 0x04;
      }
    InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
    // The fixed forests in both depths and every rotation (odd ones through
    // a dirty rectangle), the random ones in 16-bit in a rotation of each
    // zoom, whole and clipped.
    for (uint32_t code : {kFormatRgb565, kFormatPalette})
      for (int zoom : {7, 6, 5})
        for (int r = 0; r < 4; ++r)
          for (int clipped = 0; clipped < 2; ++clipped) {
            if (layout == 0 ? clipped != r % 2 : code != kFormatRgb565 || r != (zoom + layout) % 4) continue;
            const int w = zoom == 7 ? 240 : 320, h = zoom == 7 ? 160 : 240;
            DrawRect clip{static_cast<int32_t>(rng() % (w / 2)), static_cast<int32_t>(rng() % (h / 2)), 0, 0};
            clip.x1 = clip.x0 + 1 + static_cast<int32_t>(rng() % (w / 2));
            clip.y1 = clip.y0 + 1 + static_cast<int32_t>(rng() % (h / 2));
            g_DrawQueueDrawsHidden = true;
            std::unique_ptr<cdv_test::OwnedBitmap> every = PaintView(code, zoom, r, clipped ? &clip : nullptr);
            g_DrawQueueDrawsHidden = false;
            std::unique_ptr<cdv_test::OwnedBitmap> shortcut = PaintView(code, zoom, r, clipped ? &clip : nullptr);
            ASSERT_TRUE(every && shortcut);
            for (int py = 0; py < h; ++py)
              for (int px = 0; px < w; ++px)
                ASSERT_EQ(every->At(px, py), shortcut->At(px, py))
                    << "layout " << layout << " 8-bit " << (code == kFormatPalette) << " zoom " << zoom
                    << " rotation " << r << " clipped " << clipped << " at " << px << "," << py;
          }
  }
}

}  // namespace
