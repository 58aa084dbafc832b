// Walking a pool in index order: rescanning from slot 0 for every n against the
// walking cursor; the allocation pattern of the game (append after the hint);
// and the round trips of smoke puffs that end at once, on a busy pool with a
// free slot in every seven (as the cell-object pool is), one at a time and
// by the batch of four of a standing engine.
#include <benchmark/benchmark.h>

#include "platform/core/pool.h"

namespace {

void FillHalf(RecordPool* p, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) PoolAlloc(p, nullptr);
  for (uint32_t i = 1; i <= n; i += 2) PoolFree(p, i);
}

void BM_PoolWalkRescan(benchmark::State& state) {
  RecordPool p(36, 100, 200, 13, 0, 1);
  FillHalf(&p, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state)
    for (uint32_t n = 0; n < PoolUsedCount(&p); ++n) benchmark::DoNotOptimize(PoolGetNthUsed(&p, n));
}
BENCHMARK(BM_PoolWalkRescan)->Arg(1000)->Arg(10000);

void BM_PoolWalkCursor(benchmark::State& state) {
  RecordPool p(36, 100, 200, 13, 0, 1);
  FillHalf(&p, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    PoolCursor c;
    for (uint32_t n = 0; n < PoolUsedCount(&p); ++n) benchmark::DoNotOptimize(PoolCursorGetNthUsed(&c, &p, n));
  }
}
BENCHMARK(BM_PoolWalkCursor)->Arg(1000)->Arg(10000);

void BM_PoolAllocFree(benchmark::State& state) {
  RecordPool p(21, 100, 200, 11, 0, 1);
  FillHalf(&p, 20000);
  for (auto _ : state) {
    uint32_t i = PoolAlloc(&p, nullptr);
    PoolFree(&p, i);
  }
}
BENCHMARK(BM_PoolAllocFree);

void BM_PoolAllocAndFree(benchmark::State& state) {
  RecordPool p(7, 100, 200, 2, 0, 1);
  for (uint32_t i = 0; i < 20000; ++i) PoolAlloc(&p, nullptr);
  for (uint32_t i = 1; i <= 20000; i += 7) PoolFree(&p, i);
  const uint32_t batch = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(PoolAllocAndFreeTimes(&p, batch));
  state.SetItemsProcessed(state.iterations() * batch);  // items: round trips
}
BENCHMARK(BM_PoolAllocAndFree)->Arg(1)->Arg(4);

}  // namespace
