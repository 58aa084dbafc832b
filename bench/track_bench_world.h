// The set-up the track benchmarks share: the world's pools, the terrain and
// track tables and an empty map of the given size in economy state 2.
#pragma once
#include <cstdint>

#include "world/game_state.h"
#include "world/map_grid.h"
#include "world/object_pools.h"
#include "world/terrain_class.h"
#include "world/track_shape.h"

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
