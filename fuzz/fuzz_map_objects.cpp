// Paints a small map whose building, track-piece, train-unit and particle
// records (and the cell bytes that lead to them) come from the input, over
// the kit's terrain and sprite art: no byte of a record may send the object
// passes outside their tables, their lists or the bitmap, nor loop.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "fuzz/fuzz_map_view.h"
#include "platform/core/pool.h"
#include "render/ground_features.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "sim/trains/effect_particle.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tests/support/static_world_tables.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/kit_names.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"
#include "world/track/track.h"

namespace {

// Each run turns the input into cell bytes and records over a six by six square, paints the map
// once, then unlinks and frees the records it made. World, art and settings are built once, in a
// static fixture that later runs reuse. The first four bytes are set aside for the view; after
// them each cell takes five bytes, and the low four bits of the fifth say which records follow.
// Input that runs out reads as zeros, so a short one still fills the whole square.
constexpr int32_t kArea = 6;  // the fuzzed cells: a square at the map's middle
constexpr int32_t kFirst = 22;
// The building types the fixture loads images for, and to which most type bytes in the input are
// steered.
constexpr int kHouse = 25, kStation = 16;

// It must outlive the runs, since g_GameSettings keeps a pointer to its settings member.
struct Fixture {
  cdv_test::GroundArt ground;
  cdv_test::SpriteArt sprites;
  GameSettings settings{};
  int vehicle = -1;
  Fixture() {
    MapViewRotationImages = nullptr;
    StaticTablesForWorld();
    GroundFeatureSlotsInit();
    WorldNew(50, 50);
    ColourDepthIndex = 0;
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
    ground.Load(false);
    sprites.LoadFeatureSets();
    for (const KitBuildingSet& b : KitBuildingSets())
      if (!b.lowDetail && b.style == 0 && (b.type == kHouse || b.type == kStation))
        g_BuildingTypeImageSets[b.type][b.rotation][0] = sprites.Add(ArtBuildingSet(b).images);
    // The first set fixes the row and later sets load only if they share it: of rows 4, 4, 7 the
    // first two are taken, as rotations of one vehicle.
    for (const KitVehicleSet& v : KitVehicleSets())
      if (vehicle < 0 || v.row == vehicle) {
        vehicle = v.row;
        g_VehicleTypeImageSets[v.row][v.rotation] = sprites.Add(ArtVehicleSet(v).images);
      }
    for (int i : {1, 24, 28, 29, 30, 31, 39, 40, 41, 42, 50, 51, 52, 53, 54, 55, 56, 57})
      g_SharedImages[i].images = sprites.Add(ArtSharedSprites(i));
    for (int w : {2, 3, 4, 5, 6, 7, 8, 9, 11, 13}) settings.words[w] = 3;
    g_GameSettings = &settings;
    g_GameState.electric_track_cells = 1;
  }
};

// Overwrites the whole record with input bytes and moves the shared position on. T must be
// trivially copyable, as it is filled by memcpy.
template <class T>
void Fill(T* record, const uint8_t* data, size_t size, size_t* at) {
  uint8_t bytes[sizeof(T)] = {};
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = *at < size ? data[(*at)++] : 0;
  std::memcpy(record, bytes, sizeof(T));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size < 4) return 0;
  // Zoom falls in 4 to 7 and rotation in 0 to 3: a first byte of 10 gives 4 + 2 = 6.
  const int zoom = 4 + data[0] % 4, rotation = data[1] & 3;
  size_t at = 4;
  // Shares its position with Fill, so single bytes and whole records come from one stream.
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  std::vector<uint32_t> pieces, units, particles, buildings;
  for (int32_t y = kFirst; y < kFirst + kArea; ++y)
    for (int32_t x = kFirst; x < kFirst + kArea; ++x) {
      MapCell* c = MapCellAt(x, y);
      c->b2 = next();
      c->b3 = next();
      c->b6 = next() & 0x7F;
      c->shade = next();
      // The bits are independent: 5 makes a track piece and a particle in the same cell.
      const uint8_t what = next();
      if (what & 1) {
        TrackPiece p;
        Fill(&p, data, size, &at);
        // An input value here would name a train list this run never built.
        p.train_list = 0;
        const uint32_t id = PoolAlloc(g_TrackPiecePool, &p);
        c->track_piece = static_cast<uint16_t>(id);
        pieces.push_back(id);
      }
      if (what & 2) {
        TrainUnit u;
        Fill(&u, data, size, &at);
        // Odd values become the vehicle with art; even ones stay as they came, to try rows without
        // it.
        u.vehicle_type = static_cast<uint8_t>(u.vehicle_type & 1 ? fixture.vehicle : u.vehicle_type);
        const uint32_t id = PoolAlloc(g_TrainUnitPool, &u);
        CellObjectInsert(*c, kCellObjectTrainUnit, id);
        units.push_back(id);
      }
      if (what & 4) {
        EffectParticle e;
        Fill(&e, data, size, &at);
        const uint32_t id = PoolAlloc(g_EffectParticlePool, &e);
        CellObjectInsert(*c, kCellObjectParticle, id);
        particles.push_back(id);
      }
      if (what & 8) {
        Building b;
        Fill(&b, data, size, &at);
        // 7 becomes a house and 6 a station, while 8 has both low bits clear and stays 8.
        b.type = static_cast<uint8_t>(b.type & 1 ? kHouse : b.type & 2 ? kStation : b.type);
        const uint32_t id = PoolAlloc(g_BuildingPool, &b);
        // The id is known only after allocation, and must replace the input bytes copied into that
        // field.
        GetBuilding(id)->id = static_cast<uint16_t>(id);
        CellObjectInsert(*c, kCellObjectBuilding, id);
        buildings.push_back(id);
      }
    }
  // The filled cells run from 22 to 27; corners 21 and 28 take in the edges of the square.
  InvalidateMapRect(kFirst - 1, kFirst - 1, kFirst + kArea, kFirst + kArea);
  FuzzPaintMapView(rotation, zoom, static_cast<int8_t>(data[3]));
  // Back to an empty area for the next input.
  for (int32_t y = kFirst; y < kFirst + kArea; ++y)
    for (int32_t x = kFirst; x < kFirst + kArea; ++x) {
      MapCell* c = MapCellAt(x, y);
      // Cells let go of their records before the pools free them, or their lists would name freed
      // ids.
      CellObjectRemoveKind(*c, kCellObjectTrainUnit);
      CellObjectRemoveKind(*c, kCellObjectParticle);
      CellObjectRemoveKind(*c, kCellObjectBuilding);
      c->track_piece = 0;
      c->b2 = c->b3 = c->b6 = 0;
    }
  for (uint32_t id : pieces) PoolFree(g_TrackPiecePool, id);
  for (uint32_t id : units) PoolFree(g_TrainUnitPool, id);
  for (uint32_t id : particles) PoolFree(g_EffectParticlePool, id);
  for (uint32_t id : buildings) PoolFree(g_BuildingPool, id);
  return 0;
}
