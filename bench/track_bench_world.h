// The set-up the track benchmarks share: the world's pools, the terrain and
// track tables and an empty map of the given size in economy state 2.
#pragma once
#include <cstdint>

#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track_shape.h"

inline void TrackBenchWorldCreate(int32_t size) {
  GameStateReset();
  g_GameState.economy_state = 2;
  WorldPoolsCreate();
  TerrainTablesInit();
  TrackShapeTablesInit();
  MapGridCreate(size, size);
  MapGridResetContent();
}

inline void TrackBenchWorldDestroy() {
  MapGridFree();
  WorldPoolsDestroy();
}
