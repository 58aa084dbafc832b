// A bare station record on its cell, for train tests and benchmarks.
#pragma once
#include <cstdint>

#include "sim/stations/station.h"
#include "world/map/cell_object.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"

inline uint32_t AddBareStation(int32_t x, int32_t y) {
  Station s{};
  const uint32_t id = PoolAlloc(g_StationPool, &s);
  GetStation(id)->id = id;
  GetStation(id)->x = x;
  GetStation(id)->y = y;
  CellObjectInsert(*MapCellAt(x, y), kCellObjectStation, id);
  return id;
}
