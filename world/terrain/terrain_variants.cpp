/*
 * Gives cells plain terrain types of a class and turns land beside water into shore. The two
 * functions call each other: RandomizeTerrainVariants can go on to FixShoreTilesRect, which
 * repaints cells through RandomizeTerrainVariants with shoreFix off, so the calls go no deeper.
 * Both clamp their rectangle to the map and do nothing without one.
 */
#include "world/terrain/terrain_variants.h"

#include <vector>

#include "platform/core/random.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_class.h"
#include "world/state/view_notify.h"

void RandomizeTerrainVariants(int32_t x, int32_t y, int32_t width, int32_t height, int32_t terrainClass,
                              int32_t retile, int32_t spare, int32_t useClass, int32_t shoreFix, int32_t force) {
  (void)spare;
  if (!g_MapCells) return;
  int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
  if (!ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  RepaintHold hold;
  bool changed = false;
  for (int32_t cy = y0; cy <= y1; ++cy) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      MapCell& cell = *MapCellAt(cx, cy);
      const bool classInTable = terrainClass >= 0 && terrainClass < kTerrainClassCount;
      // A requested class outside the table falls back to class 0, so the index stays within it.
      const int cls = useClass ? (classInTable ? terrainClass : 0) : TerrainClassOfType(MapCellTerrain(cell));
      const TerrainClass& c = g_TerrainClasses[cls];
      // The rare group by the position alone, so the same map gets the same
      // variants whatever the generator holds; the product wraps in 32 bits.
      const int32_t h = static_cast<int32_t>((static_cast<uint32_t>(cx) * 256u + static_cast<uint32_t>(cy)) *
                                             1103515245u);
      // Cell (0, 1) hashes to 1103515245, remainder 5, and stays common; cell (0, 133) wraps to
      // 738639521, remainder 1, and is rare if its class has a rare group. A negative hash never
      // leaves 1.
      const int group = c.groupCount[1] != 0 && h % 40 == 1 ? 1 : 0;
      const int32_t first = c.groupStart[group], count = c.groupCount[group];
      const int32_t type = MapCellTerrain(cell);
      // For a group of 4 types starting at 10, types 10 to 13 are kept and draw no random number.
      if (force || type < first || type > first + count - 1) {
        MapCellSetTerrain(cell, static_cast<uint16_t>(Random(first, first + count - 1)));
        changed = true;
      }
      // Cleared for kept types as well.
      cell.b1 &= static_cast<uint8_t>(~kCellRotationMask);
    }
  }
  if (shoreFix) FixShoreTilesRect(x0 - 1, y0 - 1, x0 + width + 1, y0 + height + 1);
  g_ViewNotify.InvalidateMapRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  if (retile && changed) {
    const int32_t e = shoreFix ? 2 : 1;
    AutoTileTerrainRect(x0 - e, y0 - e, width + 2 * e, height + 2 * e);
  }
}

void FixShoreTilesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  const int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
  // Water outside the rectangle goes unseen, so a caller wanting shores around painted cells
  // passes a larger one.
  std::vector<uint8_t> water(static_cast<size_t>(w) * static_cast<size_t>(h));
  auto isWater = [](int32_t x, int32_t y) { return TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y))) == kTerrainWater; };
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x)
      if (isWater(x, y))
        for (int32_t ny = y - 1; ny <= y + 1; ++ny)
          for (int32_t nx = x - 1; nx <= x + 1; ++nx)
            if ((nx != x || ny != y) && nx >= x0 && nx <= x1 && ny >= y0 && ny <= y1) water[(ny - y0) * w + (nx - x0)] = 1;
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      if (!water[(y - y0) * w + (x - x0)]) continue;
      MapCell& cell = *MapCellAt(x, y);
      const int cls = TerrainClassOfType(MapCellTerrain(cell));
      if (cls == kTerrainWater || cls == 0) continue;
      RandomizeTerrainVariants(x, y, 1, 1, 0, 0, 0, 1, 0, 0);
      cell.b2 &= static_cast<uint8_t>(~kCellGroundKindMask);
      cell.b3 &= static_cast<uint8_t>(~kCellDensityMask);
    }
  }
}
