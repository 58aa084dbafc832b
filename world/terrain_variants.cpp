#include "world/terrain_variants.h"

#include "platform/core/random.h"
#include "render/render_cache.h"
#include "ui/ui_repaint.h"
#include "world/grades.h"
#include "world/map_grid.h"
#include "world/terrain_class.h"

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
      const int cls = useClass ? (classInTable ? terrainClass : 0) : TerrainClassOfType(MapCellTerrain(cell));
      const TerrainClass& c = g_TerrainClasses[cls];
      // The rare group by the position alone, so the same map gets the same
      // variants whatever the generator holds; the product wraps in 32 bits.
      const int32_t h = static_cast<int32_t>((static_cast<uint32_t>(cx) * 256u + static_cast<uint32_t>(cy)) *
                                             1103515245u);
      const int group = c.groupCount[1] != 0 && h % 40 == 1 ? 1 : 0;
      const int32_t first = c.groupStart[group], count = c.groupCount[group];
      const int32_t type = MapCellTerrain(cell);
      if (force || type < first || type > first + count - 1) {
        MapCellSetTerrain(cell, static_cast<uint16_t>(Random(first, first + count - 1)));
        changed = true;
      }
      cell.b1 &= static_cast<uint8_t>(~kCellRotationMask);
    }
  }
  if (shoreFix) FixShoreTilesRect(x0 - 1, y0 - 1, x0 + width + 1, y0 + height + 1);
  InvalidateMapRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  if (retile && changed) {
    const int32_t e = shoreFix ? 2 : 1;
    AutoTileTerrainRect(x0 - e, y0 - e, width + 2 * e, height + 2 * e);
  }
}

// Cells keep their plain types and no transitions are drawn until the
// terrain surface blends neighbouring classes.
void AutoTileTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  (void)x;
  (void)y;
  (void)width;
  (void)height;
}
