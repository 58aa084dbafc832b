/*
 * Creates territories, looks them up by position, sets companies' access to them and floods them.
 * Counts and n-th lookups walk the pool in the same order, so a position from 1 up to the count
 * finds a record as long as the pool and flags don't change in between. An access change reaches
 * sub-territories first and ends in the companies' own access bytes, while flooding works on the
 * map cells that carry the territory's id.
 */
#include "world/towns/territory.h"

#include <cstring>

#include "economy/company.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "world/terrain/terrain_tools.h"
#include "sim/trains/train_route.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/terrain/terrain_class.h"
#include "world/state/view_notify.h"

namespace {
constexpr int32_t kDefaultNameText = 29;
constexpr int32_t kFloodMessageText = 3392;

// Index 0..3 of a single access bit; -1 for anything else.
int AccessKind(int32_t bit) {
  // The result indexes the open array, so bit 4 (buildings) gives 2. A mask of several bits gives
  // -1.
  switch (bit) {
    case kAccessTrains: return 0;
    case kAccessTrack: return 1;
    case kAccessBuildings: return 2;
    case kAccessStations: return 3;
    default: return -1;
  }
}
}  // namespace

uint32_t AddTerritory() {
  if (!g_TerritoryPool) return 0;
  const uint32_t id = PoolAlloc(g_TerritoryPool, nullptr);
  if (!id) return 0;
  // The pool hands out ids from its hint, so a high id can come while a low
  // one is free; such an id would index past the per-territory tables.
  if (id >= kTerritoryIdLimit) {
    PoolFree(g_TerritoryPool, id);
    return 0;
  }
  InitTerritory(GetTerritory(id), id);
  return id;
}

void InitTerritory(Territory* t, uint32_t id) {
  std::memset(t, 0, sizeof *t);
  t->id = id;
  CopyBounded(t->name, GetText(kDefaultNameText), sizeof t->name - 1);
  t->shown = t->main = t->sub_option = 1;
  for (int k = 0; k < 4; ++k) {
    t->open[k] = 1;
    t->access_price[k] = 50;
    t->for_sale[k] = 1;
  }
  // A new territory is its own parent. The child searches skip the parent's own id, so it doesn't
  // count as its own child.
  t->parent = static_cast<uint8_t>(id);
}

int32_t CountShownTerritories() {
  int32_t n = 0;
  if (!g_TerritoryPool) return 0;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id))
    if (GetTerritory(id)->main && GetTerritory(id)->shown) ++n;
  return n;
}

Territory* ShownTerritoryNth(int32_t n) {
  if (!g_TerritoryPool || n < 1) return nullptr;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id)) {
    Territory* t = GetTerritory(id);
    // The flags are tested before n is decremented, so skipped records use up no position: with
    // ids 1, 2 and 3 live and 2 hidden, n = 2 gives id 3.
    if (t->main && t->shown && --n == 0) return t;
  }
  return nullptr;
}

Territory* ShownTerritoryNthAny(int32_t n) {
  if (!g_TerritoryPool || n < 1) return nullptr;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id)) {
    Territory* t = GetTerritory(id);
    if (t->shown && --n == 0) return t;
  }
  return nullptr;
}

bool TerritoryParentInRange(uint32_t parent) {
  return g_TerritoryPool && parent >= 1 && parent < PoolUsedCount(g_TerritoryPool) && TerritoryIsLive(parent);
}

int32_t ChildTerritoryCount(uint32_t parent) {
  int32_t n = 0;
  if (!g_TerritoryPool) return 0;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id)) {
    const Territory* t = GetTerritory(id);
    if (id != parent && !t->main && t->parent == parent) ++n;
  }
  return n;
}

Territory* ChildTerritoryNth(int32_t n, uint32_t parent) {
  if (!g_TerritoryPool || n < 1) return nullptr;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id)) {
    Territory* t = GetTerritory(id);
    if (id != parent && !t->main && t->parent == parent && --n == 0) return t;
  }
  return nullptr;
}

void TerritoryYearReset(Territory* t) { t->loads_this_year = 0; }

void SetTerritoryAccess(Territory* t, int32_t bit, int32_t on, int32_t company, int32_t nested) {
  // Goes one level deep: children are called with nested 1 and don't look for children of their
  // own.
  if (nested == 0) {
    for (int32_t i = ChildTerritoryCount(t->id); i >= 1; --i)
      if (Territory* child = ChildTerritoryNth(i, t->id)) SetTerritoryAccess(child, bit, on, company, 1);
  }
  const int kind = AccessKind(bit);
  if (company == 0 && kind >= 0) t->open[kind] = static_cast<uint8_t>(on);
  // The companies' territory arrays have no entry for ids above 31, so such a territory gets no
  // further than its open flag.
  if (t->id >= kTerritoryIdLimit) return;
  const uint32_t n = ActiveCompanyCount();
  for (uint32_t i = 0; i < n; ++i) {
    Company* c = ActiveCompanyNth(i);
    if (!c || (company != 0 && c->id != static_cast<uint32_t>(company))) continue;
    uint8_t& access = c->territories[t->id].access;
    const uint8_t before = access;
    access = static_cast<uint8_t>(on == 1 ? access | bit : access & ~bit);
    // Routes are checked again only when the trains bit really flips: clearing bit 1 of access 3
    // leaves 2 and triggers it, clearing it once more does not.
    if ((bit & kAccessTrains) && ((before ^ access) & kAccessTrains)) {
      TrainsValidateAllRoutes();
      TrainsMarkRoutesDirty();
    }
    CompanyUpdateAllTerritoryFlags(c);
  }
}

void FloodTerritory(Territory* t, int32_t depth) {
  g_ViewNotify.UiShowCentreMessage(GetText(kFloodMessageText), 0, 3000);
  const int32_t hold = RepaintHoldCount;
  // The hold count is zero during this update so that the message can appear before the fill
  // starts, even if the caller holds repaints.
  RepaintHoldCount = 0;
  g_ViewNotify.UiUpdateScreen(0, 0);
  RepaintHoldCount = hold;
  g_ViewNotify.CursorPushBusy();

  int32_t bestX = -1, bestY = -1, best = 999999;
  for (int32_t y = 0; y < g_MapHeight; ++y) {
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      if (MapCellAt(x, y)->territory != t->id) continue;
      const int32_t v = MapVertexIndex(x, y);
      // The four corner heights are summed here and divided by 4 at the fill: corners 10, 10, 12
      // and 12 give 44, so a depth of 3 floods up to 14. On equal sums the first cell in row order
      // wins.
      const int32_t sum = g_VertexHeights[v].height + g_VertexHeights[v + 1].height +
                          g_VertexHeights[v + g_VertexGridWidth].height +
                          g_VertexHeights[v + g_VertexGridWidth + 1].height;
      if (sum < best) {
        best = sum;
        bestX = x;
        bestY = y;
      }
    }
  }
  if (bestX >= 0) {
    {
      // The inner block ends this hold before the screen update below.
      RepaintHold heldWhileFilling;
      TerrainFloodFill(bestX, bestY, kTerrainWater, 3, 0, best / 4 + depth);
    }
    g_ViewNotify.UiUpdateScreen(0, 0);
  }
  g_ViewNotify.CursorPopBusy();
}
