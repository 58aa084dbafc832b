/*
 * Finds the city a cell belongs to by a scan of the city pool, takes a removed city out of its
 * cell's object list and starts a city's figures over.
 */
#include "world/city.h"

#include "world/cell_object.h"
#include "world/game_state.h"
#include "world/map_grid.h"
#include "world/object_pools.h"

// Compared squared: at class 0 (radius 4) a cell 3 away on both axes gives 18, over 16, and lies
// outside.
const int32_t CityRadiusTable[5] = {4, 6, 7, 9, 11};

uint32_t CityAtCell(int32_t x, int32_t y, int32_t ignoreBounds) {
  if (!g_CityPool) return 0;
  uint32_t town = 0, area = 0;
  int64_t townBest = 99999, areaBest = 99999;
  for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
    const City* c = GetCity(id);
    const int64_t dx = c->x - x, dy = c->y - y, d2 = dx * dx + dy * dy;
    const bool inside = ignoreBounds || (x >= c->min_x && x <= c->max_x && y >= c->min_y && y <= c->max_y);
    if (!inside) continue;
    if (c->kind == 0) {
      // A size class above 4 uses the last radius. On equal distance the city met first in the
      // pool stays.
      const int64_t r = CityRadiusTable[c->size_class < 5 ? c->size_class : 4];
      if (d2 <= r * r && d2 < townBest) {
        town = id;
        townBest = d2;
      }
    } else if (c->kind == 1 && d2 < areaBest) {
      area = id;
      areaBest = d2;
    }
  }
  return town ? town : area;
}

void CityDelete(City* city) {
  if (MapCell* cell = MapCellOnMap(city->x, city->y)) CellObjectRemove(*cell, kCellObjectCity, city->id);
}

// The protection set below lasts 4 * 336 * 1440 = 1935360 clock minutes.
void CityResetForDate(City* city) {
  city->growth_percent = 100;
  city->connection_bonus = 0;
  city->deliveries_in = 0;
  city->deliveries_out = 0;
  // This counter belongs to the game state, not to the city.
  g_GameState.economy_counter = 0;
  // Four years of 336 days.
  city->protected_until = g_GameState.clock + 1935360u;
}

// Rectangles and land cells stay as they are until cities own map areas.
void CityRecomputeBounds() {}

// Industries and cities do not change until city growth exists.
void EconomyUpdateIndustriesCities(int forced) { (void)forced; }
