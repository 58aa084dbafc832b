/*
 * Recounts land cells in one pass over the map and replaces the stored totals, so repeated calls
 * don't add up. Without a map the totals become 0.
 */
#include "world/towns/territory_tiles.h"

#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"

void CountTerritoryTiles() {
  uint32_t counts[32] = {};
  const int32_t cells = g_MapCells ? g_MapWidth * g_MapHeight : 0;
  for (int32_t i = 0; i < cells; ++i) {
    const MapCell& c = g_MapCells[i];
    // Ids past the table come only from damaged files; they count nowhere.
    if (c.territory < 32 && TerrainClassOfType(MapCellTerrain(c)) != kTerrainWater) ++counts[c.territory];
  }
  uint32_t sum = 0;
  for (uint32_t n : counts) sum += n;
  // Set before the pool check, so the game's total is updated even without territories.
  g_GameState.land_cells = sum;
  if (!g_TerritoryPool) return;
  for (uint32_t n = 0; Territory* t = TerritoryNth(n); ++n)
    t->land_cells = t->id < 32 ? counts[t->id] : 0;
}
