/*
 * Walks the shared train and station pools and picks out the entries that belong to one company or
 * lie on its home network. Next and previous go through one ring search that starts beside the
 * given id, wraps at the pool's end and tests ownership at each stop. The n-th lookups make a
 * single pass from the pool's first entry instead. Nothing is changed here, and results are pool
 * ids.
 */
#include "economy/company_assets.h"

#include "economy/company.h"
#include "platform/core/random.h"
#include "world/state/object_pools.h"

namespace {

// Older peers still count stations that are flagged as deleted.
bool SkipDeletedNextPrev() { return NetGetCommonVersion() >= 9008; }
bool SkipDeletedNth() { return NetGetCommonVersion() > 9007; }

template <class Owned>
uint32_t Search(const RecordPool* pool, uint32_t count, uint32_t given, bool forward, Owned owned) {
  if (!pool || !pool->head) return 0;
  // With a single asset the given id is dropped, since a ring started from that asset would only
  // meet itself and answer 0. An id that is not live is dropped too, and the walk begins at the
  // pool's end.
  uint32_t start = count != 1 && PoolIdIsLive(pool, given) ? given : 0;
  auto step = [&](uint32_t id) { return forward ? PoolNextWrap(pool, id) : PoolPrevWrap(pool, id); };
  uint32_t id = start ? step(start) : (forward ? PoolFirst(pool) : PoolLast(pool));
  // Without a start the ring never meets it: one full turn is enough.
  for (uint32_t visited = 0; visited < PoolUsedCount(pool) && id; ++visited, id = step(id)) {
    if (id == start) return 0;
    if (owned(id)) return id;
  }
  return 0;
}

uint32_t TrainSearch(const Company* company, uint32_t train, bool forward) {
  return Search(g_TrainPool, company->train_count, train, forward,
                [company](uint32_t id) { return GetTrain(id)->owner == company->id; });
}

uint32_t StationSearch(const Company* company, uint32_t station, bool forward) {
  // Asked once before the walk, so one rule holds for the whole turn.
  bool skipDeleted = SkipDeletedNextPrev();
  return Search(g_StationPool, company->station_count, station, forward, [company, skipDeleted](uint32_t id) {
    const Station* s = GetStation(id);
    return s->owner == company->id && !(skipDeleted && s->deleted);
  });
}

}  // namespace

uint32_t CompanyTrainNext(const Company* company, uint32_t train) { return TrainSearch(company, train, true); }
uint32_t CompanyTrainPrev(const Company* company, uint32_t train) { return TrainSearch(company, train, false); }
uint32_t CompanyStationNext(const Company* company, uint32_t station) {
  return StationSearch(company, station, true);
}
uint32_t CompanyStationPrev(const Company* company, uint32_t station) {
  return StationSearch(company, station, false);
}

uint32_t CompanyStationNth(const Company* company, int32_t n) {
  if (n < 1 || !g_StationPool) return 0;
  bool skipDeleted = SkipDeletedNth();
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    const Station* s = GetStation(id);
    if (s->owner != company->id || (skipDeleted && s->deleted)) continue;
    // Only matching stations count down: with owned ids 3, 7 and 9, n = 2 gives 7.
    if (--n == 0) return id;
  }
  return 0;
}

int32_t CompanyHomeNetworkStationNth(const Company* company, int32_t n) {
  if (!company->active) return 0;
  if (n < 1 || !g_StationPool) return -1;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    // Only the network is compared here, so neither the owner nor the deleted flag matters.
    if (GetStation(id)->network != company->home_network) continue;
    if (--n == 0) return static_cast<int32_t>(id);
  }
  return -1;
}
