// The cell under the pointer over the terrain: the front-to-back search of a
// view's drawn cells that runs on every pointer move over a map view.
#include <benchmark/benchmark.h>

#include "render/map_view.h"
#include "tests/support/projected_vertices.h"
#include "world/map/map_grid.h"
#include "render/tile_screen.h"

namespace {

void BM_ScreenToTileFine(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  MapGridCreate(size, size);
  for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i)
    g_VertexHeights[i].height = static_cast<int16_t>((i * 37) % 90);
  ProjectRotationForTest(0);
  MapView v{};
  v.zoom = static_cast<int32_t>(state.range(1));
  v.visible_x1 = size - 1;
  v.visible_y1 = size - 1;
  // A cell near the back of the map: nearly every drawn cell is tested first.
  int sx, sy;
  TileToScreen(&v, 2, 2, 32, 32, &sx, &sy);
  const int shift = 7 - v.zoom;
  int cx, cy, flip = 0;
  for (auto _ : state) {
    flip ^= 1;  // a new point each time, so the one-query cache never answers
    benchmark::DoNotOptimize(ScreenToTileFine(&v, (sx >> shift) + flip, sy >> shift, &cx, &cy));
  }
  RenderBuffersFree(0);
  MapGridFree();
}
BENCHMARK(BM_ScreenToTileFine)->Args({64, 7})->Args({256, 4})->Args({500, 2});

}  // namespace
