/*
 * Finds the n-th shown territory, counting from 1 in pool order, or null when there is none.
 */
#include "world/territory.h"

#include "world/object_pools.h"

Territory* ShownTerritoryNthAny(int32_t n) {
  if (!g_TerritoryPool || n < 1) return nullptr;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id)) {
    Territory* t = GetTerritory(id);
    if (t->shown && --n == 0) return t;
  }
  return nullptr;
}
