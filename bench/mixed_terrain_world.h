// The largest map with patches of every terrain class, winding rivers and a
// grid of town roads, for the terrain and renderer benchmarks.
#pragma once
#include "platform/core/random.h"
#include "tests/support/static_world_tables.h"
#include "world/map/map_grid.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/tile_overlay.h"
#include "world/state/world_life.h"

inline void MakeMixedWorld() {
  StaticTablesForWorld();
  SetRandomSeed(4242);
  WorldNew(kMapMaxSize, kMapMaxSize);
  // Patches of every class, water and the edge classes included.
  for (int32_t by = 0; by < kMapMaxSize; by += 7)
    for (int32_t bx = 0; bx < kMapMaxSize; bx += 9)
      RandomizeTerrainVariants(bx, by, 9, 7, RandomFromSeed(static_cast<uint32_t>(bx * 31 + by), 0, 18), 0, 0, 1, 0, 0);
  // Winding rivers every 40 columns, and a grid of town roads.
  for (int32_t x0 = 20; x0 < kMapMaxSize; x0 += 40)
    for (int32_t y = 0; y < kMapMaxSize; ++y) SetTileRiver(x0 + (y / 12) % 5, y, 1, 0);
  for (int32_t y = 0; y < kMapMaxSize; ++y)
    for (int32_t x = 0; x < kMapMaxSize; ++x)
      if (x % 6 == 0 || y % 6 == 0) MapCellAt(x, y)->b3 |= kCellGroundFlag;
}
