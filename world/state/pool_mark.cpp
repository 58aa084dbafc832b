/*
 * Takes a snapshot of the world pools' hints, free bitmaps and links, and later puts hints and
 * links back where the pools are in the same state of use. Take and restore form a pair around
 * temporary objects, which must be deleted before the restore. A pool that doesn't match the
 * snapshot is left as it is.
 */
#include "world/state/pool_mark.h"

#include <cstring>

#include "platform/core/pool.h"
#include "world/state/object_pools.h"

namespace {

RecordPool* const* WorldPools(size_t* count) {
  // Holds addresses of the globals, because the pools themselves come and go with each world; the
  // current pointers are read afresh on every call into one shared static array.
  static RecordPool** const kPools[] = {
      &g_CellObjectPool, &g_StationPool,  &g_PlayerPool,   &g_CompanyPool,          &g_TrainUnitPool,
      &g_BuildingPool,   &g_EffectParticlePool, &g_ServiceLinkPool, &g_CargoLotPool, &g_TrackTrainEntryPool,
      &g_TrackPiecePool, &g_TrainPool,    &g_CityPool,     &g_TerritoryPool,        &g_SavedTileStatePool,
      &g_NewsStoryPool,  &g_EventPool,    &g_MergerVotePool, &g_ChairmanVotePool,
  };
  static RecordPool* pools[sizeof kPools / sizeof kPools[0]];
  *count = sizeof kPools / sizeof kPools[0];
  for (size_t i = 0; i < *count; ++i) pools[i] = *kPools[i];
  return pools;
}

}  // namespace

void WorldPoolsMarkTake(WorldPoolsMark* mark) {
  mark->pools.clear();
  size_t count = 0;
  RecordPool* const* pools = WorldPools(&count);
  for (size_t i = 0; i < count; ++i) {
    RecordPool* p = pools[i];
    if (!p) continue;
    PoolSettle(p);
    PoolMark m;
    m.pool = p;
    m.hint = p->hint;
    m.capacity = p->capacity;
    m.used = p->usedCount;
    if (p->freeBits) m.freeBits.assign(p->freeBits, p->freeBits + PoolBitmapBytes(p->capacity));
    // For an unlinked pool both vectors stay empty, which tells the restore to leave links alone.
    if (p->linked && p->next && p->prev) {
      m.next.assign(p->next, p->next + p->capacity);
      m.prev.assign(p->prev, p->prev + p->capacity);
    }
    mark->pools.push_back(std::move(m));
  }
  mark->taken = true;
}

void WorldPoolsMarkRestore(WorldPoolsMark* mark) {
  if (!mark->taken) return;
  for (PoolMark& m : mark->pools) {
    RecordPool* p = m.pool;
    size_t count = 0;
    RecordPool* const* pools = WorldPools(&count);
    bool live = false;
    // Compares addresses without following p, which may point to a pool deleted since the mark.
    for (size_t i = 0; i < count; ++i) live = live || pools[i] == p;
    // The world may have been replaced since: only its own pools.
    if (!live) continue;
    // Trips owed since the mark are made before it is put back.
    PoolSettle(p);
    if (p->capacity != m.capacity || p->usedCount != m.used) continue;
    // Equal counts are not enough: with slot 5 freed and slot 9 taken the count agrees, but the
    // old links would no longer fit the slots in use.
    if (p->freeBits && (m.freeBits.size() != PoolBitmapBytes(p->capacity) ||
                        std::memcmp(p->freeBits, m.freeBits.data(), m.freeBits.size()) != 0))
      continue;
    p->hint = m.hint;
    if (!m.next.empty() && p->next && p->prev) {
      std::memcpy(p->next, m.next.data(), m.next.size() * sizeof(uint16_t));
      std::memcpy(p->prev, m.prev.data(), m.prev.size() * sizeof(uint16_t));
    }
  }
  mark->pools.clear();
  mark->taken = false;
}
