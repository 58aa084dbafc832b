// Per-delivery bookkeeping of a company (haulage counters and the revenue
// posting), and the walk to a company's next station among many.
#include <benchmark/benchmark.h>

#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/company_assets.h"
#include "economy/company_haulage.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"

namespace {

struct World {
  World() {
    // The pools must stand before the company is made. Only its id is kept, and the benchmarks
    // look the record up through GetCompany.
    GameStateReset();
    WorldPoolsCreate();
    company = CompanyCreate(0, 0, "Bench", -1);
  }
  ~World() { WorldPoolsDestroy(); }
  uint32_t company;
};

void BM_DeliveryBookkeeping(benchmark::State& state) {
  World w;
  const uint8_t kinds[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (auto _ : state) {
    // The lookup is inside the loop, so its cost is part of the measured delivery.
    Company* c = GetCompany(w.company);
    CompanyRecordHaulage(c, 8, 640, 30, 1, 2, kinds);
    CompanyPostIncome(c, kIncomeFreight, 1234.5);
  }
}
BENCHMARK(BM_DeliveryBookkeeping);

void BM_StationNextAmongMany(benchmark::State& state) {
  World w;
  uint32_t other = CompanyCreate(0, 1, "Other", -1);
  uint32_t n = static_cast<uint32_t>(state.range(0));
  uint32_t first = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t id = PoolAlloc(g_StationPool, nullptr);
    Station* s = GetStation(id);
    // No record is given to PoolAlloc, so the station is zeroed here before its owner is set.
    std::memset(s, 0, sizeof *s);
    // Only the first and the last station belong to the company, so a walk from the first has to
    // pass all the others: 98 of them with n = 100, 1998 with n = 2000.
    bool mine = i == 0 || i == n - 1;
    s->owner = mine ? w.company : other;
    if (mine && !first) first = id;
  }
  // The stations come straight from the pool, so the company's count is set by hand to match the
  // two it owns.
  GetCompany(w.company)->station_count = 2;
  for (auto _ : state) benchmark::DoNotOptimize(CompanyStationNext(GetCompany(w.company), first));
}
BENCHMARK(BM_StationNextAmongMany)->Arg(100)->Arg(2000);

}  // namespace
