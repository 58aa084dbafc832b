// The small maps: the overview map control of 200 x 200 pixels painted whole
// over the largest map (terrain, track of two companies every 25 rows, rivers,
// ground flags, towns), and the route map with 100 stations and a route of 12
// stops: the paint with a hovered station and the pointer's hit test.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/mixed_terrain_world.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "platform/core/pool.h"
#include "render/overview/overview_map.h"
#include "render/route_map/route_map.h"
#include "sim/stations/station.h"
#include "sim/trains/route_stop.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/sprite_art.h"
#include "tools/lib/art_canvas.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/mini_map.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace {

// Measures painting and hit testing of two map controls over one prepared world. The stage is
// built once, during static initialization, and fills the global pools, colour tables, screen
// bitmap and window list that the painters read. All the benchmarks share that state, so each
// paint benchmark sets the clip rectangle to its own control first and puts the globals it changed
// back afterwards.
struct MiniMapStage {
  Window* window = new Window;
  MiniMap* overview = nullptr;
  MiniMap* route = nullptr;
  cdv_test::SpriteArt sprites;
  uint32_t hovered = 0;

  MiniMapStage() {
    MakeMixedWorld();
    cdv_test::UseFormat(kFormatRgb565);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    // Two bytes per pixel, matching the 565 format chosen before the bitmap was created.
    std::memset(ScreenBitmap.pixels, 0, 1024 * 768 * 2);
    BuildUiColours();
    // Flat colours by class, then the noise tiles made from them.
    FlatColourTable = std::calloc(static_cast<size_t>(kFlatColourRows) * kFlatColoursPerRow, 2);
    FlatColourTableIn8Bit = 0;
    for (int t = 0; t < kTerrainTypeCount; ++t) {
      const int p = TerrainTypePicture[t], cls = TerrainTypeClass[t];
      // Rows are indexed by picture, not by terrain type, so a number outside the table would
      // write past its end. When two types share a picture, the later one's colours stay; rows
      // that no type names remain zero.
      if (p < 0 || p >= kFlatColourRows) continue;
      // Each row holds 32 shades of one class. Only the middle component follows the shade, and it
      // wraps: class 3 gives 15 and 1 for the outer components, while the middle runs from 8 to 31
      // and then from 0 to 7.
      for (int l = 0; l < 32; ++l)
        static_cast<uint16_t*>(FlatColourTable)[p * 32 + l] =
            static_cast<uint16_t>(Rgb5ToPixel((cls * 5) % 32, (8 + l) % 32, (cls * 11) % 32));
    }
    NoiseTilesBuild();
    // Heights belong to cell corners, so both loops include kMapMaxSize itself. The modulo keeps
    // the shade within 0 to 31.
    for (int32_t y = 0; y <= kMapMaxSize; ++y)
      for (int32_t x = 0; x <= kMapMaxSize; ++x)
        g_VertexHeights[MapVertexIndex(x, y)].shade = static_cast<uint8_t>((x * 7 + y * 3) % 32);
    g_CurrentCompanyId = 1;
    for (int32_t y = 10; y < kMapMaxSize; y += 25)
      for (int32_t x = 0; x < kMapMaxSize; ++x) {
        TrackPiece p{};
        p.exits = 0x44;
        // Owners alternate by row: y = 10 gives 1, y = 35 gives 2, y = 60 gives 1 again.
        p.owner = static_cast<uint8_t>(1 + (y / 25) % 2);
        p.flags = static_cast<uint8_t>(x % 7 == 0 ? kTrackElectrified : 0);
        // The cell stores the pool index in 16 bits, so the number of pieces must stay below
        // 65,536.
        MapCellAt(x, y)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &p));
      }
    for (int32_t ty = 20; ty < kMapMaxSize; ty += 40)
      for (int32_t tx = 20; tx < kMapMaxSize; tx += 40) {
        City c{};
        c.x = static_cast<int16_t>(tx), c.y = static_cast<int16_t>(ty);
        PoolAlloc(g_CityPool, &c);
      }
    // 100 stations on the track rows, and a train of 12 stops among them.
    uint32_t ids[100];
    for (int i = 0; i < 100; ++i) {
      Station s{};
      const uint32_t id = PoolAlloc(g_StationPool, &s);
      Station* st = GetStation(id);
      // Ten columns 48 cells apart and ten rows 50 apart. The rows 10, 60, 110 and so on are every
      // second track row, all owned by company 1.
      st->id = id, st->x = 12 + (i % 10) * 48, st->y = 10 + (i / 10) * 50;
      // Division follows the remainder, so i % 3 of 0, 1, 2 gives owners 1, 1, 2: every third
      // station is company 2's.
      st->owner = static_cast<uint32_t>(1 + i % 3 / 2);
      std::strcpy(st->name, "Station");
      ids[i] = id;
    }
    // Station 44 lies at (204, 210) and is not a stop of the train, whose stops are multiples of
    // 7.
    hovered = ids[44];
    Train t{};
    const uint32_t train = PoolAlloc(g_TrainPool, &t);
    TrainUnit u{};
    u.x = 100, u.y = 10, u.placed = 1, u.heading = 2;
    const uint32_t unit = PoolAlloc(g_TrainUnitPool, &u);
    Train* tr = GetTrain(train);
    tr->id = train, tr->owner = 1, tr->lead_unit = unit, tr->stop_count = 12;
    // One record more than stop_count; calloc leaves the thirteenth zero.
    RouteStop* stops = static_cast<RouteStop*>(std::calloc(13, sizeof(RouteStop)));
    // Takes stations 0, 7, 14 up to 77, so the route crosses the grid instead of following one
    // row.
    for (int i = 0; i < 12; ++i) stops[i].station = static_cast<uint16_t>(ids[i * 7]);
    TrainStopArray(train) = stops;
    g_SelectedTrainId = static_cast<int32_t>(train);
    std::vector<ImbImage> symbols;
    for (int i = 0; i < 78; ++i) {
      ArtCanvas c(13, 13, 0, 0);
      c.Ellipse(6, 6, 6.4, 6.4, ImbIndex(ArtColour(kRampWater, 4 + i % 10)));
      symbols.push_back(ArtSpriteImage(c, kArtPaletteWorld));
    }
    g_SharedImages[kRouteMapStationSymbols].images = sprites.Add(symbols);
    UiAllocState();
    UiStarted = 1;
    RepaintHoldCount = 0;
    WindowInit(window);
    window->w = 500;
    window->h = 300;
    UiAddWindow(window, 1, 1, 0);
    // The controls cover x 10 to 209 and 240 to 439, side by side without overlap inside the
    // 500-pixel window.
    overview = AddMap(kOverviewMapControl, 10);
    route = AddMap(kRouteMapControl, 240);
  }
  MiniMap* AddMap(uint16_t id, int x) {
    ControlDesc d{};
    d.id = id, d.type = kControlMiniMap, d.x = static_cast<int16_t>(x), d.y = 10, d.w = 200, d.h = 200;
    d.imageColour = 253;
    MiniMap* m = MiniMapCreate(nullptr, &d);
    WindowAddControl(window, m);
    return m;
  }
  // The rectangle's right and bottom edges are inclusive, hence the -1. Clipping stays on after
  // the call, so the caller has to set ClipMode back to 0.
  static void Bounds(const MiniMap* m) {
    const int32_t x = ControlScreenX(m), y = ControlScreenY(m);
    DrawBounds = DrawRect{x, y, x + m->w - 1, y + m->h - 1};
    ClipMode = 1;
  }
};

MiniMapStage& Stage() {
  static MiniMapStage stage;
  return stage;
}
// Made before the benchmarks run, so that instruction counts of a benchmark
// function hold its loop alone.
const bool g_StageReady = (Stage(), true);

void BM_PaintMapControl(benchmark::State& state) {
  MiniMapStage& s = Stage();
  MiniMapStage::Bounds(s.overview);
  for (auto _ : state) {
    PaintMapControl(kOverviewMapControl);
    // Makes the compiler treat the pixels as read, so the painting cannot be dropped as unused
    // work.
    benchmark::ClobberMemory();
  }
  ClipMode = 0;
}
BENCHMARK(BM_PaintMapControl)->Unit(benchmark::kMicrosecond);

// The route map's own part (over the ground the overview painter draws).
void BM_RouteMap100Stations(benchmark::State& state) {
  MiniMapStage& s = Stage();
  MiniMapStage::Bounds(s.route);
  // Set outside the loop so that every paint includes the hovered station; cleared again below.
  g_RouteMap.hoverId = static_cast<int32_t>(s.hovered);
  const int32_t x = ControlScreenX(s.route), y = ControlScreenY(s.route);
  for (auto _ : state) {
    DrawRouteMap(x, y, x + 199, y + 199, static_cast<int32_t>(s.route->originX),
                 static_cast<int32_t>(s.route->originY), s.route->pixelsPerCellX, s.route->pixelsPerCellY, 1,
                 g_SelectedTrainId);
    benchmark::ClobberMemory();
  }
  g_RouteMap.hoverId = 0;
  ClipMode = 0;
}
BENCHMARK(BM_RouteMap100Stations)->Unit(benchmark::kMicrosecond);

// A pointer move over the route map: the painter's pick, then the track
// search when no station is near.
void BM_RouteMapHitTest100Stations(benchmark::State& state) {
  MiniMapStage& s = Stage();
  int32_t hit = 0, tx = 0, ty = 0;
  int k = 0;
  for (auto _ : state) {
    // Both coordinates stay within 20 to 179. Successive points jump about, (20, 20), (57, 73),
    // (94, 126), and repeat after 160 calls, so the timing averages over many places.
    RouteMapHitTest(kRouteMapControl, 20 + (k * 37) % 160, 20 + (k * 53) % 160, &hit, &tx, &ty);
    ++k;
    benchmark::DoNotOptimize(hit);
  }
  (void)s;
}
BENCHMARK(BM_RouteMapHitTest100Stations)->Unit(benchmark::kMicrosecond);

}  // namespace
