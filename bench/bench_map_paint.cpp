// The map renderer: a full repaint of a 1024 x 768 view over the largest map
// (mixed terrain, rivers, hills and track) at zooms 7, 5 and 2, rotations 0
// and 1, 16-bit and 8-bit; the animation pass; the cache rebuilds; and each
// span filler over a million pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/mixed_terrain_world.h"
#include "bench/paint_loop.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "render/map_view.h"
#include "render/raster/raster_state.h"
#include "render/raster/span_fill.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/ground_art.h"
#include "world/map/rotation_images.h"
#include "world/map/vertex_heights.h"
#include "world/terrain/terrain_rebuild.h"

namespace {

// Measures the map renderer at three levels. PaintBench times whole views over a hilly world that
// is built once and shared; the flush and rotation benchmarks time rebuilding that world's caches,
// which PaintBench fills before its loop. SpanBench leaves the map out and calls one span filler
// directly on a buffer described by g_Raster. The pixel format, AnimationPass and g_Raster are
// global, so each run sets up what it needs before timing.
GameSettings g_BenchSettings;

struct PaintWorld {
  PaintWorld() {
    MapViewRotationImages = nullptr;
    MakeMixedWorld();
    TerrainOverlaysRebuildAll();
    // Rolling hills without the C library's transcendental functions.
    for (int32_t y = 0; y <= kMapMaxSize; ++y)
      for (int32_t x = 0; x <= kMapMaxSize; ++x) {
        // Each term is a parabola over a repeating remainder, which gives ridges in two directions
        // that add at most 25 and 19 to the height. At (0, 0) a is -32 and adds 0, b is 1000 % 48
        // - 24 = 16 and adds 320 / 30 = 10, so the height is 10. The loops include kMapMaxSize
        // because cells have a vertex on their far edge too.
        const int32_t a = (x * 7 + y * 3) % 64 - 32, b = (x * 2 - y * 5 + 1000) % 48 - 24;
        g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>((1024 - a * a) / 40 + (576 - b * b) / 30);
      }
    // Twenty straight lines across the full width, at y = 10, 35 and so on up to 485.
    for (int32_t y = 10; y < kMapMaxSize; y += 25)
      for (int32_t x = 0; x < kMapMaxSize; ++x) TileOverlayAdd(x, y, MakeTileOverlay(8 + 6, 4, 4));
    std::memset(&g_BenchSettings, 0, sizeof g_BenchSettings);
    for (int w : {2, 3, 4, 7}) g_BenchSettings.words[w] = 2;  // textured with smooth light down to zoom 5
    g_BenchSettings.words[13] = 4;
    g_BenchSettings.words[14] = 1;
    g_GameSettings = &g_BenchSettings;
    // The heights were written straight into the vertex array, so the whole map is marked and
    // rebuilt here, after the last change to the terrain.
    InvalidateMapRect(0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
    FlushDirtyTerrain();
  }
};

PaintWorld& World() {
  static PaintWorld world;
  return world;
}

void PaintBench(benchmark::State& state, int zoom, int rotation, bool eight, bool animation) {
  World();
  // The format comes first, then the palette for 8-bit, then art loaded for the same depth. The
  // art is local to the run because runs differ in depth, and it has to live until the last paint.
  cdv_test::UseFormat(eight ? kFormatPalette : kFormatRgb565);
  if (eight) cdv_test::UseKitPalette();
  cdv_test::GroundArt art;
  art.Load(eight);
  cdv_test::OwnedBitmap bitmap(1024, 768, eight);
  MapView view{};
  view.zoom = 5, view.rotation = 0, view.width = 1024, view.height = 768;
  MapViewCreate(&view);
  RotateViewTo(&view, rotation);
  ZoomViewTo(&view, zoom);
  int32_t cx, cy;
  // The centre is projected with the run's own rotation, so cell (250, 250) is in the middle
  // whichever way the view is turned. The scroll comes after the zoom because its offsets are in
  // pixels of the final zoom: at zoom 2 the position is divided by 32.
  VertexScreenPos(rotation, 250, 250, 0, 0, &cx, &cy);
  ScrollViewTo(&view, (cx >> (7 - zoom)) - 512, (cy >> (7 - zoom)) - 384);
  MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, kMapMaxSize - 1, kMapMaxSize - 1);  // caches built outside the loop
  int64_t tiles = 0;
  // Counted after the first paint and outside the timing. The counter reports how many cells have
  // the top bit of their class set, so that times can be set against it.
  for (int32_t i = 0; i < kMapMaxSize * kMapMaxSize; ++i) tiles += (view.tile_classes[i] & 0x80) != 0;
  // Switched on only after the full paint above has filled the caches, and cleared after the loop
  // so that the next benchmark paints in full again.
  AnimationPass = animation ? 1 : 0;
  cdv_bench::PaintLoop(state, &view, &bitmap.b);
  AnimationPass = 0;
  state.counters["tiles"] = static_cast<double>(tiles);
  MapViewDestroy(&view);
}

void BM_MapPaint(benchmark::State& state) {
  // The third argument picks 8-bit when it is not zero; animation is off in these runs.
  PaintBench(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0, false);
}
// The 8-bit runs cover only rotation 0 at zooms 7 and 5.
BENCHMARK(BM_MapPaint)
    ->ArgNames({"zoom", "rotation", "8bit"})
    ->Args({7, 0, 0})
    ->Args({7, 1, 0})
    ->Args({7, 0, 1})
    ->Args({5, 0, 0})
    ->Args({5, 1, 0})
    ->Args({5, 0, 1})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Unit(benchmark::kMillisecond);

// Same view as the {7, 0, 0} run of BM_MapPaint, so the two times can be compared directly.
void BM_MapPaintAnimationPass(benchmark::State& state) { PaintBench(state, 7, 0, false, true); }
BENCHMARK(BM_MapPaintAnimationPass)->Unit(benchmark::kMillisecond);

void BM_FlushTerrainWholeMap(benchmark::State& state) {
  World();
  for (auto _ : state) {
    // The map is marked again on every pass so that each flush has the whole map to rebuild; the
    // marking is therefore part of the measured time.
    InvalidateTerrainRect(0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
    InvalidateMapRect(0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
    FlushDirtyTerrain();
  }
}
BENCHMARK(BM_FlushTerrainWholeMap)->Unit(benchmark::kMillisecond);

void BM_RebuildRotationWholeMap(benchmark::State& state) {
  World();
  for (auto _ : state) {
    // Marked inside the loop for the same reason, and for rotation 0 only.
    InvalidateRotationRect(0, 0, kMapMaxSize - 1, kMapMaxSize - 1, 0);
    RebuildRotationCache(0);
  }
}
BENCHMARK(BM_RebuildRotationWholeMap)->Unit(benchmark::kMillisecond);

// Each filler writes 1024 rows of 1024 pixels.
template <class P>
void SpanBench(benchmark::State& state, void (*run)(int32_t y)) {
  static uint8_t texels[64 * 64];
  // The step of 7 is odd, so every run of 256 texels goes through all 256 byte values: 1, 8, 15
  // and so on, with 253 followed by 4.
  for (int i = 0; i < 64 * 64; ++i) texels[i] = static_cast<uint8_t>(i * 7 + 1);
  std::vector<P> pixels(1024 * 1024, 0);
  static P colours[32 * 256];
  // Setting the low bit keeps every colour non-zero, even after narrowing to 8 bits: 0 becomes 1
  // and 256 becomes 257, or 1 in a byte.
  for (int i = 0; i < 32 * 256; ++i) colours[i] = static_cast<P>(i | 1);
  g_Raster = {};
  g_Raster.pixels = pixels.data();
  g_Raster.pitch = 1024;
  // The clip bounds are inclusive, so spans from 0 to 1023 on rows 0 to 1023 fit exactly.
  g_Raster.clip_x0 = 0, g_Raster.clip_y0 = 0, g_Raster.clip_x1 = 1023, g_Raster.clip_y1 = 1023;
  // Texture coordinates are 16.16 fixed point over 64 texels: the mask keeps whole parts 0 to 63,
  // and the extent is 64 * 65536 - 1. Shifting a masked coordinate by 10 gives the row's offset at
  // once: row 3 is 3 << 16, and >> 10 makes it 192 = 3 * 64.
  g_Raster.coord_mask = 63u << 16, g_Raster.coord_extent = 0x3FFFFF, g_Raster.row_shift = 10;
  g_Raster.texels = texels;
  g_Raster.colour_base = colours;
  g_Raster.ramp_row = colours;
  g_Raster.flat16 = 5, g_Raster.flat8 = 5;
  for (auto _ : state) {
    for (int32_t y = 0; y < 1024; ++y) run(y);
    benchmark::ClobberMemory();
  }
  // An item is one pixel, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}

// About 0.61 and 0.26 texels per pixel. Over 1024 pixels u moves some 624 texels and wraps round
// the 64-texel texture more than nine times.
constexpr int32_t kDu = 40000, kDv = 17000;
// SpanBench takes a plain function pointer, so the lambda may not capture anything and fetches
// texels and colours from g_Raster. The cast to void is for the flat and ramp calls, which do not
// use base.
#define SPAN_BENCH(name, P, call)                                                        \
  void BM_##name(benchmark::State& state) {                                              \
    SpanBench<P>(state, [](int32_t y) {                                                  \
      const P* base = static_cast<const P*>(g_Raster.colour_base);                       \
      (void)base;                                                                        \
      call;                                                                              \
    });                                                                                  \
  }                                                                                      \
  BENCHMARK(BM_##name);

// Every call covers a full row; the Rev fillers are given their ends swapped, from 1023 to 0. The
// lit and ramp calls run the light from 2 to 30 in 16.16, which stays within the 32 rows of the
// colour table.
SPAN_BENCH(DrawSpan16TexLit, uint16_t, DrawSpan16TexLit(0, 1023, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16TexLitUnder, uint16_t, DrawSpan16TexLitUnder(0, 1023, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16TexLitRev, uint16_t, DrawSpan16TexLitRev(1023, 0, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16TexLitUnderRev, uint16_t, DrawSpan16TexLitUnderRev(1023, 0, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16Tex, uint16_t, DrawSpan16Tex(0, 1023, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16TexUnder, uint16_t, DrawSpan16TexUnder(0, 1023, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16TexRev, uint16_t, DrawSpan16TexRev(1023, 0, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16TexUnderRev, uint16_t, DrawSpan16TexUnderRev(1023, 0, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan16Flat, uint16_t, DrawSpan16Flat(0, 1023, y, false))
SPAN_BENCH(DrawSpan16FlatUnder, uint16_t, DrawSpan16FlatUnder(0, 1023, y, false))
SPAN_BENCH(DrawSpan16Ramp, uint16_t, DrawSpan16Ramp(0, 1023, y, 2 << 16, 30 << 16, false))
SPAN_BENCH(DrawSpan16RampUnder, uint16_t, DrawSpan16RampUnder(0, 1023, y, 2 << 16, 30 << 16, false))
SPAN_BENCH(DrawSpan8TexLit, uint8_t, DrawSpan8TexLit(0, 1023, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8TexLitUnder, uint8_t, DrawSpan8TexLitUnder(0, 1023, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8TexLitRev, uint8_t, DrawSpan8TexLitRev(1023, 0, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8TexLitUnderRev, uint8_t, DrawSpan8TexLitUnderRev(1023, 0, y, 2 << 16, 30 << 16, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8Tex, uint8_t, DrawSpan8Tex(0, 1023, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8TexUnder, uint8_t, DrawSpan8TexUnder(0, 1023, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8TexRev, uint8_t, DrawSpan8TexRev(1023, 0, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8TexUnderRev, uint8_t, DrawSpan8TexUnderRev(1023, 0, y, g_Raster.texels, base, 0, 0, kDu, kDv, false))
SPAN_BENCH(DrawSpan8Flat, uint8_t, DrawSpan8Flat(0, 1023, y, false))
SPAN_BENCH(DrawSpan8FlatUnder, uint8_t, DrawSpan8FlatUnder(0, 1023, y, false))
SPAN_BENCH(DrawSpan8Ramp, uint8_t, DrawSpan8Ramp(0, 1023, y, 2 << 16, 30 << 16, false))
SPAN_BENCH(DrawSpan8RampUnder, uint8_t, DrawSpan8RampUnder(0, 1023, y, 2 << 16, 30 << 16, false))

}  // namespace
