/*
 * Brings the whole map's derived overlays up to date, rivers and ground flags before terrain
 * transitions; without a map it does nothing.
 */
#include "world/terrain/terrain_rebuild.h"

#include "world/state/idle_pump.h"
#include "world/map/map_grid.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_autotile.h"

void TerrainOverlaysRebuildAll() {
  if (!g_MapCells) return;
  UpdateRiverOverlays(0, 0, g_MapWidth, g_MapHeight);
  UpdateGroundFlagOverlays(0, 0, g_MapWidth, g_MapHeight);
  IdlePump();
  AutoTileTerrainRect(0, 0, g_MapWidth, g_MapHeight);
  IdlePump();
}
