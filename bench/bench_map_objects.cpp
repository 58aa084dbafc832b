// What stands on the map: a full 1024 x 768 16-bit repaint at zoom 7 over the
// largest map with named towns, industries, stations, forests, electrified
// track and trains, with and without the stations' cargo boxes; zoom 5 over a
// forest of density 31.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/mixed_terrain_world.h"
#include "engine/display_colours.h"
#include "bench/paint_loop.h"
#include "engine/draw/bitmap.h"
#include "platform/core/pool.h"
#include "render/draw_list/draw_list.h"
#include "render/ground_features.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "sim/stations/station.h"
#include "tests/engine/draw_fixture.h"
#include "tests/engine/font_fixture.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/kit_names.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_rebuild.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace {

// Times full repaints of a busy map. The first World() call builds the towns, forests, track and
// trains and keeps them for the rest of the run. PaintBench then sets up a view on the stack,
// scrolls it to a cell, paints once untimed and hands it to PaintLoop. The benchmarks share that
// one world, and PlantForest's changes to it are not undone, so later paints also see the dense
// forest.
GameSettings g_BenchSettings;
constexpr int kHouseTypes[] = {25, 26, 27, 28, 29, 30, 31, 32};
constexpr int kIndustries[] = {57, 52, 24, 33};

struct ObjectWorld {
  cdv_test::GroundArt ground;
  cdv_test::SpriteArt sprites;
  // The zoom-7 label font and the cargo boxes' small font.
  std::unique_ptr<cdv_test::OwnedFont> labelFont, smallFont;
  // Row of the first vehicle set at rotation 0. The loop below fills it in, and every train unit
  // on the map uses it.
  int vehicle = -1;
  ObjectWorld() {
    MapViewRotationImages = nullptr;
    GroundFeatureSlotsInit();
    MakeMixedWorld();
    TerrainOverlaysRebuildAll();
    cdv_test::UseFormat(kFormatRgb565);
    ground.Load(false);
    sprites.LoadFeatureSets();
    for (const KitBuildingSet& b : KitBuildingSets()) {
      // Only style 0, rotation 0 and full detail are loaded, which fits views whose centre is
      // projected at rotation 0. Type 16 is added to the house and industry types because the
      // stations below are built with it.
      if (b.lowDetail || b.style != 0 || b.rotation != 0) continue;
      bool used = b.type == 16;
      for (int t : kHouseTypes) used = used || t == b.type;
      for (int t : kIndustries) used = used || t == b.type;
      if (used) g_BuildingTypeImageSets[b.type][0][0] = sprites.Add(ArtBuildingSet(b).images);
    }
    for (const KitVehicleSet& v : KitVehicleSets())
      if (v.rotation == 0 && vehicle < 0) {
        vehicle = v.row;
        g_VehicleTypeImageSets[v.row][0] = sprites.Add(ArtVehicleSet(v).images);
      }
    for (int i : {1, 10, 24, 28, 32}) g_SharedImages[i].images = sprites.Add(ArtSharedSprites(i));
    g_SharedImages[15].images = sprites.Add(ArtFillTextures());
    labelFont.reset(new cdv_test::OwnedFont(4));
    smallFont.reset(new cdv_test::OwnedFont(1));
    // The global keeps a bare pointer, so the font must outlive it. It does, as a member of the
    // static world.
    g_GameDataFonts[0] = smallFont->get();
    BuildUiColours();
    // Towns every 40 tiles, an industry beside each, forests between them,
    // electrified track with a train on every line.
    for (int32_t ty = 20; ty < kMapMaxSize - 20; ty += 40)
      for (int32_t tx = 20; tx < kMapMaxSize - 20; tx += 40) {
        // Seven rows of seven plots give n from 0 to 48, so the eight house types repeat in turn
        // and the last plot, 48 % 8 = 0, gets type 25 again.
        int n = 0;
        for (int32_t y = ty - 6; y <= ty + 6; y += 2)
          for (int32_t x = tx - 6; x <= tx + 6; x += 2, ++n) CreateBuilding(x, y, kHouseTypes[n % 8], 0, 0, 0, 0);
        // Neighbouring towns get different industries: the town at (20, 20) takes index 0, the one
        // at (60, 20) index 1.
        CreateBuilding(tx + 12, ty, kIndustries[(tx / 40 + ty / 40) % 4], 0, 0, 0, 0);
        // The town's name, and a station with cargo waiting and revenue.
        const uint32_t city = CityCreateAt(tx, ty);
        std::snprintf(GetCity(city)->name, sizeof GetCity(city)->name, "Town %d-%d", tx / 40, ty / 40);
        const uint32_t building = CreateBuilding(tx + 4, ty + 8, 16, 0, 0, 0, 0);
        // Cargo and revenue are set only if the building was created, is live and has a station;
        // otherwise the town goes without them.
        if (building && BuildingIsLive(building) && GetBuilding(building)->station) {
          Station* st = GetStation(GetBuilding(building)->station);
          // Waiting amounts differ by cargo: 37 for cargo 1, 259 for 7 and 703 for 19, while cargo
          // 0 has a supply level but nothing waiting.
          for (int c : {0, 1, 7, 18, 19}) st->supply_level[c] = 1, st->waiting[c] = static_cast<uint16_t>(c * 37);
          st->revenue_out = 126000 + tx * 100;
          st->revenue_in = 43000 + ty * 100;
        }
        for (int32_t y = ty + 10; y < ty + 18; ++y)
          for (int32_t x = tx - 10; x < tx + 4; ++x) {
            MapCell* c = MapCellAt(x, y);
            // Cells that already hold an object keep it and get no trees.
            if (c->object_head) continue;
            // Only the low four bits change, to a value from 1 to 9 that varies along the
            // diagonals: (10, 30) gives 1 + 40 % 9 = 5. In b3 the low five bits take the density,
            // here 12, and the top three are kept.
            c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | (1 + (x + y) % 9));
            c->b3 = static_cast<uint8_t>((c->b3 & 0xE0) | 12);
            c->b6 |= 0x04;
          }
      }
    // Set by hand because the pieces below go straight from the pool into the cells, without a
    // track-building call.
    g_GameState.electric_track_cells = 1;
    for (int32_t y = 10; y < kMapMaxSize; y += 25)
      for (int32_t x = 0; x < kMapMaxSize; ++x) {
        TrackPiece p{};
        p.exits = 0x44;
        p.flags = 0x08;
        p.mast = static_cast<uint8_t>(x & 3);
        MapCell* c = MapCellAt(x, y);
        c->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &p));
        // The first four cells of every 30 carry one unit each, all with the train number x / 30,
        // so cells 30 to 33 form train 1. The numbers start again on each line.
        if (x % 30 < 4) {
          TrainUnit u{};
          u.vehicle_type = static_cast<uint8_t>(vehicle);
          u.x = static_cast<int16_t>(x), u.y = static_cast<int16_t>(y), u.sub_x = 32, u.sub_y = 32, u.heading = 2;
          u.train = static_cast<int16_t>(x / 30);
          const uint32_t id = PoolAlloc(g_TrainUnitPool, &u);
          // The id is known only after the allocation, so it is written to the pool's record and
          // not to the local u.
          GetTrainUnit(id)->id = static_cast<int16_t>(id);
          CellObjectInsert(*c, kCellObjectTrainUnit, id);
        }
      }
    std::memset(&g_BenchSettings, 0, sizeof g_BenchSettings);
    for (int w : {2, 3, 4, 7}) g_BenchSettings.words[w] = 2;
    for (int w : {5, 6, 8, 9, 11}) g_BenchSettings.words[w] = 2;
    g_BenchSettings.words[13] = 4;
    g_BenchSettings.words[14] = 1;
    g_GameSettings = &g_BenchSettings;
    // Cells were written directly above, so the whole map is marked and rebuilt once here, after
    // the last edit and with the settings in place.
    InvalidateMapRect(0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
    FlushDirtyTerrain();
  }
};

ObjectWorld& World() {
  static ObjectWorld world;
  return world;
}

// The hook lambda below captures nothing, so it finds the view through this global. It is null
// except during a cargo-box run.
MapView* g_BenchMainView = nullptr;

void PaintBench(benchmark::State& state, int zoom, int32_t centreX, int32_t centreY, bool cargoBoxes = false) {
  ObjectWorld& world = World();
  cdv_test::UseFormat(kFormatRgb565);
  cdv_test::OwnedBitmap bitmap(1024, 768, false);
  MapView view{};
  view.zoom = 5, view.width = 1024, view.height = 768;
  MapViewCreate(&view);
  ZoomViewTo(&view, zoom);
  // Names in the zoom-7 label font (the bench has no packs to load it from).
  view.label_font = zoom == 7 ? world.labelFont->get() : nullptr;
  // Both hooks are saved here and put back after the loop, because the replacement leads to a view
  // that dies with this function.
  const ViewNotify saved = g_ViewNotify;
  int32_t (*const savedSubMode)() = MapPaintOverviewSubMode;
  if (cargoBoxes) {
    // The main view, with the overview tool in its station sub-mode.
    g_BenchMainView = &view;
    g_ViewNotify.FindGameViewData = [] { return reinterpret_cast<int32_t*>(g_BenchMainView); };
    MapPaintOverviewSubMode = [] { return int32_t{1}; };
  }
  int32_t cx, cy;
  VertexScreenPos(0, centreX, centreY, 0, 0, &cx, &cy);
  // The projected position is in zoom-7 pixels, so it is shifted down by 7 - zoom: at zoom 5 it is
  // divided by 4. Taking off half of 1024 and of 768 puts the cell in the middle.
  ScrollViewTo(&view, (cx >> (7 - zoom)) - 512, (cy >> (7 - zoom)) - 384);
  // An untimed first paint, so that work done only once does not fall inside the measured loop.
  MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
  cdv_bench::PaintLoop(state, &view, &bitmap.b);
  g_ViewNotify = saved;
  MapPaintOverviewSubMode = savedSubMode;
  g_BenchMainView = nullptr;
  // The font belongs to the world and is only lent to the view, so the pointer is dropped before
  // the view is destroyed.
  view.label_font = nullptr;
  MapViewDestroy(&view);
}

// A town's centre, its name, houses, industry and station in view.
void BM_MapPaintZoom7(benchmark::State& state) { PaintBench(state, 7, 22, 28); }
BENCHMARK(BM_MapPaintZoom7)->Unit(benchmark::kMillisecond);

// Same place and zoom as BM_MapPaintZoom7, so the difference between the two is the cost of the
// boxes.
void BM_MapPaintZoom7CargoBoxes(benchmark::State& state) { PaintBench(state, 7, 22, 28, true); }
BENCHMARK(BM_MapPaintZoom7CargoBoxes)->Unit(benchmark::kMillisecond);

// A forest of density 31 over the 100 x 100 cells around the view's centre.
void PlantForest() {
  // The world must exist before its cells are written. Planting again stores the same bits, so
  // repeated calls are harmless.
  World();
  for (int32_t y = 200; y < 300; ++y)
    for (int32_t x = 200; x < 300; ++x) {
      MapCell* c = MapCellAt(x, y);
      c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | 2);
      // 31 fills all five density bits, the most they can hold; the top three bits are kept.
      c->b3 = static_cast<uint8_t>((c->b3 & 0xE0) | 31);
      c->b6 |= 0x04;
    }
}

void BM_MapPaintForestZoom5(benchmark::State& state) {
  PlantForest();
  PaintBench(state, 5, 250, 250);
}
BENCHMARK(BM_MapPaintForestZoom5)->Unit(benchmark::kMillisecond);

// The same forest at every zoom.
void BM_MapPaintForest(benchmark::State& state) {
  PlantForest();
  PaintBench(state, static_cast<int>(state.range(0)), 250, 250);
}
// Six runs, one for each zoom from 2 to 7, all centred on the planted square.
BENCHMARK(BM_MapPaintForest)->ArgName("zoom")->DenseRange(2, 7)->Unit(benchmark::kMillisecond);

}  // namespace
