/*
 * Refreshes the river, ground-flag and transition overlays of the entire map in that order, or
 * returns at once without a map.
 */
#include "world/terrain_rebuild.h"

#include "world/idle_pump.h"
#include "world/map_grid.h"
#include "world/rivers.h"
#include "world/terrain_autotile.h"

void TerrainOverlaysRebuildAll() {
  if (!g_MapCells) return;
  UpdateRiverOverlays(0, 0, g_MapWidth, g_MapHeight);
  UpdateGroundFlagOverlays(0, 0, g_MapWidth, g_MapHeight);
  IdlePump();
  AutoTileTerrainRect(0, 0, g_MapWidth, g_MapHeight);
  IdlePump();
}
