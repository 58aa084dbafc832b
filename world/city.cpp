#include "world/city.h"

#include "world/cell_object.h"
#include "world/game_state.h"
#include "world/map_grid.h"

void CityDelete(City* city) {
  if (MapCell* cell = MapCellOnMap(city->x, city->y)) CellObjectRemove(*cell, kCellObjectCity, city->id);
}

void CityResetForDate(City* city) {
  city->growth_percent = 100;
  city->connection_bonus = 0;
  city->deliveries_in = 0;
  city->deliveries_out = 0;
  g_GameState.economy_counter = 0;
  // Four years of 336 days.
  city->protected_until = g_GameState.clock + 1935360u;
}

// Rectangles and land cells stay as they are until cities own map areas.
void CityRecomputeBounds() {}

// Industries and cities do not change until city growth exists.
void EconomyUpdateIndustriesCities(int forced) { (void)forced; }
