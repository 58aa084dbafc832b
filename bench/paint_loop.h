// The timed loop of the map paint benchmarks: the whole view painted once
// per iteration, then the picture's hash as a counter, which a change of
// speed leaves as it was.
#pragma once
#include <benchmark/benchmark.h>

#include "engine/draw/bitmap.h"
#include "platform/core/strutil.h"
#include "render/map_view.h"
#include "world/map/map_grid.h"

namespace cdv_bench {

// On its own, so that an instruction count (valgrind --tool=callgrind
// --toggle-collect='*PaintOnce*') takes in the loop's paints and nothing of
// the set-up.
// The barrier after the paint keeps it a call (a tail jump would leave
// the count's toggle on past the paint's end).
[[gnu::noinline]] inline void PaintOnce(MapView* view, Bitmap* bitmap) {
  MapViewPaint(view, bitmap, 0, 0, 0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
  benchmark::ClobberMemory();
}

inline void PaintLoop(benchmark::State& state, MapView* view, Bitmap* bitmap) {
  for (auto _ : state) {
    PaintOnce(view, bitmap);
    benchmark::ClobberMemory();
  }
  state.counters["picture"] = Hash32(bitmap->pixels, bitmap->width * bitmap->height * (BitmapIs8Bit(bitmap) ? 1 : 2));
}

}  // namespace cdv_bench
