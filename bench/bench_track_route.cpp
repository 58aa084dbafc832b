// The track route search: the track tool's dry run on every pointer move
// (build mode) and the station networks' and trains' question whether track
// joins two cells (train mode), on a 500 x 500 map of mixed terrain, lakes
// and rivers. Each benchmark also reports the heap allocations per search
// after warm-up, counted by the allocator wrappers below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/track_bench_world.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_route.h"
#include "world/track/track_shape.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

static long g_Allocations = 0;
void* malloc(size_t n) {
  ++g_Allocations;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  ++g_Allocations;
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  ++g_Allocations;
  return __libc_realloc(p, n);
}
}

namespace {

constexpr int32_t kSize = 500;

// Land of four terrain classes in patches, round lakes, three winding rivers,
// and a grid of track: lines every 25 cells each way, with a curve at every
// crossing from eastbound to southbound (about 20,000 track cells).
struct World {
  World() {
    TrackBenchWorldCreate(kSize);
    const int classes[4] = {6, 3, 2, 7};
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x) {
        const int cls = classes[((x / 37) * 7 + (y / 29) * 3) % 4];
        MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(g_TerrainClasses[cls].groupStart[0]));
      }
    const int32_t lakes[][3] = {{120, 80, 9}, {300, 160, 12}, {410, 330, 8}, {200, 420, 10}, {80, 300, 7}};
    for (const auto& lake : lakes)
      for (int32_t y = lake[1] - lake[2]; y <= lake[1] + lake[2]; ++y)
        for (int32_t x = lake[0] - lake[2]; x <= lake[0] + lake[2]; ++x)
          if ((x - lake[0]) * (x - lake[0]) + (y - lake[1]) * (y - lake[1]) <= lake[2] * lake[2])
            MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(g_TerrainClasses[kTerrainWater].groupStart[0]));
    for (int32_t base : {160, 260, 380}) {
      int32_t prev = base;
      for (int32_t y = 0; y < kSize; ++y) {
        const int32_t x = base + static_cast<int32_t>(12.0 * std::sin(y / 23.0));
        // Runs between rows keep the river joined edge to edge.
        for (int32_t xx = std::min(prev, x); xx <= std::max(prev, x); ++xx) MapCellAt(xx, y)->b1 |= kCellRiver;
        prev = x;
      }
    }
    for (int32_t line = 12; line < kSize - 5; line += 25)
      for (int32_t i = 5; i < kSize - 5; ++i) {
        AddExits(i, line, 0x44);
        AddExits(line, i, 0x11);
      }
    for (int32_t y = 12; y < kSize - 5; y += 25)
      for (int32_t x = 12; x < kSize - 5; x += 25) {
        AddExits(x - 1, y, 0x08);  // eastbound, turning south-east
        AddExits(x, y + 1, 0x80);  // into the southbound line
      }
    int32_t& cells = trackCells;
    cells = 0;
    for (int32_t i = 0; i < kSize * kSize; ++i) cells += g_MapCells[i].track_piece != 0;
  }
  ~World() { TrackBenchWorldDestroy(); }
  static void AddExits(int32_t x, int32_t y, uint8_t exits) {
    MapCell* cell = MapCellAt(x, y);
    const TrackPiece* piece = GetTrackPiece(cell->track_piece);
    CreateTrackPiece(cell, static_cast<uint8_t>(exits | (piece ? piece->exits : 0)), 0, 0, 0, 0);
  }
  int32_t trackCells = 0;
};

World& TheWorld() {
  static World world;
  return world;
}

// Build-mode dry runs as the track tool makes them, over the given number
// of cells east from (30, 243), or diagonally across the square of that side
// from (30, 30) (south-east unless directions sx, sy are given). The computer
// companies' form (no route record, a cost only) allocates nothing after
// warm-up; the track tool's form also receives a route record and a
// cell-cost array, both made for the caller.
void BuildDryRun(benchmark::State& state, int32_t cells, bool diagonal, bool toolForm, int32_t sx = 1,
                 int32_t sy = 1) {
  TheWorld();
  g_TrackBridgeType = 2;
  g_TrackSingleTrack = 0;
  const int32_t x0 = sx > 0 ? 30 : 30 + cells - 1, y0 = !diagonal ? 243 : sy > 0 ? 30 : 30 + cells - 1;
  const int32_t x1 = x0 + sx * (cells - 1), y1 = diagonal ? y0 + sy * (cells - 1) : y0;
  int32_t found = 0, cost = 0, extra = 0, length = 0, newCells = 0;
  auto search = [&] {
    if (!toolForm)
      return TrackBuildRoute(x0, y0, x1, y1, nullptr, 9999, 1, 0, nullptr, -1, -1, 0, &cost, nullptr, 0, nullptr, 0, 0,
                             nullptr);
    RouteSearch route;
    int32_t* costs = nullptr;
    const int32_t ok = TrackBuildRoute(x0, y0, x1, y1, &route, 9999, 1, 0, &length, -1, -1, 0, &cost, &extra, 0,
                                       &costs, 0, 0, &newCells);
    std::free(costs);
    RouteSearchFree(&route);
    return ok;
  };
  search();  // warm-up
  const long before = g_Allocations;
  for (auto _ : state) {
    found = search();
    benchmark::DoNotOptimize(cost);
  }
  // What the search took, which a faster search must leave as it is.
  const RouteSearchTrace trace = RouteSearchLastTrace();
  state.counters["found"] = found;
  state.counters["cost"] = cost;
  state.counters["nodes"] = trace.nodes;
  state.counters["taken"] = trace.taken;
  state.counters["allocs/search"] =
      static_cast<double>(g_Allocations - before) / static_cast<double>(state.iterations());
}

void BM_BuildStraight(benchmark::State& state) { BuildDryRun(state, static_cast<int32_t>(state.range(0)), false, false); }
void BM_BuildDiagonal(benchmark::State& state) { BuildDryRun(state, static_cast<int32_t>(state.range(0)), true, false); }
void BM_BuildStraightToolForm(benchmark::State& state) {
  BuildDryRun(state, static_cast<int32_t>(state.range(0)), false, true);
}
BENCHMARK(BM_BuildStraight)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildDiagonal)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildStraightToolForm)->Arg(400)->Unit(benchmark::kMicrosecond);

// The diagonals in both directions of each axis: cells, then the x and y
// directions (1 or -1).
void BM_BuildDiagonalToward(benchmark::State& state) {
  BuildDryRun(state, static_cast<int32_t>(state.range(0)), true, false, static_cast<int32_t>(state.range(1)),
              static_cast<int32_t>(state.range(2)));
}
BENCHMARK(BM_BuildDiagonalToward)
    ->ArgsProduct({{100, 400}, {1, -1}, {1, -1}})
    ->ArgNames({"cells", "sx", "sy"})
    ->Unit(benchmark::kMicrosecond);

// A plain breadth-first walk over the train search's steps (left, straight,
// right or back along the exits of each piece, on the whole map), with a
// visited array cleared per call: what TrackRouteExists is held to.
int32_t PlainWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  static std::vector<uint8_t> seen;
  static std::vector<uint32_t> queue;
  const int32_t w = g_MapWidth, h = g_MapHeight;
  seen.assign(static_cast<size_t>(w) * h, 0);
  queue.clear();
  auto push = [&](int32_t x, int32_t y, int32_t e) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    uint8_t& s = seen[static_cast<size_t>(y) * w + x];
    if (s & (1u << e)) return false;
    s = static_cast<uint8_t>(s | (1u << e));
    queue.push_back(static_cast<uint32_t>((y * w + x) * 8 + e));
    return x == x1 && y == y1;
  };
  const TrackPiece* start = GetTrackPiece(MapCellAt(x0, y0)->track_piece);
  if (!start) return 0;
  for (int32_t d = 0; d < 8; ++d)
    if ((start->exits & (1u << d)) && push(x0 + TrackDx[d], y0 + TrackDy[d], (d + 4) & 7)) return 1;
  for (size_t i = 0; i < queue.size(); ++i) {
    const int32_t cell = static_cast<int32_t>(queue[i] / 8), e = static_cast<int32_t>(queue[i] % 8);
    const int32_t x = cell % w, y = cell / w;
    const TrackPiece* piece = GetTrackPiece(MapCellAt(x, y)->track_piece);
    if (!piece) continue;
    for (int32_t d : {(e + 3) & 7, (e + 4) & 7, (e + 5) & 7, e})
      if ((piece->exits & (1u << d)) && push(x + TrackDx[d], y + TrackDy[d], (d + 4) & 7)) return 1;
  }
  return 0;
}

// TrackRouteExists across the track grid: to its far corner (found after
// most of the network), and to a piece it does not reach (all of it); in the
// same run the costed search's answer and the plain walk's.
enum class Asker { kExists, kSearch, kPlainWalk };
void TrainExists(benchmark::State& state, bool reachable, Asker asker) {
  World& world = TheWorld();
  const int32_t x1 = reachable ? 487 : 3, y1 = reachable ? 487 : 3;
  if (!reachable) World::AddExits(3, 3, 0x44);
  auto ask = [&] {
    switch (asker) {
      case Asker::kExists: return TrackRouteExists(12, 12, x1, y1);
      case Asker::kSearch: return TrackRouteExistsBySearch(12, 12, x1, y1);
      case Asker::kPlainWalk: return PlainWalk(12, 12, x1, y1);
    }
    return 0;
  };
  int32_t found = ask();
  const long before = g_Allocations;
  for (auto _ : state) {
    found = ask();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
  state.counters["trackCells"] = world.trackCells;
  state.counters["allocs/search"] =
      static_cast<double>(g_Allocations - before) / static_cast<double>(state.iterations());
}
void BM_TrainRouteExists(benchmark::State& state) { TrainExists(state, true, Asker::kExists); }
void BM_TrainRouteExistsUnreachable(benchmark::State& state) { TrainExists(state, false, Asker::kExists); }
void BM_TrainRouteExistsBySearch(benchmark::State& state) { TrainExists(state, true, Asker::kSearch); }
void BM_TrainRouteExistsBySearchUnreachable(benchmark::State& state) { TrainExists(state, false, Asker::kSearch); }
void BM_TrainPlainWalk(benchmark::State& state) { TrainExists(state, true, Asker::kPlainWalk); }
void BM_TrainPlainWalkUnreachable(benchmark::State& state) { TrainExists(state, false, Asker::kPlainWalk); }
BENCHMARK(BM_TrainRouteExists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainRouteExistsUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainRouteExistsBySearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainRouteExistsBySearchUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainPlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainPlainWalkUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace
