#include "world/towns/territory_borders.h"

#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_class.h"
#include "world/map/tile_overlay.h"

namespace {

// Neighbours in the bit order of the edge pieces: north, then clockwise.
const int32_t kNeighbourDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t kNeighbourDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kTerritoryBorderImages = 1;

bool IsWater(int32_t x, int32_t y) { return TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y))) == kTerrainWater; }

// A border is drawn only toward a main territory; an id without a live
// record (from a file) is none.
bool IsMainTerritory(uint32_t id) { return id && TerritoryIsLive(id) && GetTerritory(id)->main; }

}  // namespace

void UpdateTerritoryBorders(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  // Which ids are main territories, asked once: adding overlays changes no
  // territory.
  bool main[256];
  for (uint32_t id = 0; id < 256; ++id) main[id] = IsMainTerritory(id);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const MapCell* p = MapCellAt(x, y);
      if (!g_CellOverlays || g_CellOverlays[p - g_MapCells]) TileOverlayRemoveLayer(x, y, kOverlayTerritory, 0);
      // Only a higher id than the cell's own draws a border: most cells see
      // none around them and need no closer look (inside the map, read
      // straight from the rows around).
      int32_t t = p->territory;
      bool higher = false;
      if (x > 0 && y > 0 && x < g_MapWidth - 1 && y < g_MapHeight - 1) {
        const int32_t w = g_MapWidth;
        // Or'ed without branches: the eight tests are cheap and unpredictable.
        auto above = [t](const MapCell& n) { return static_cast<int>(n.territory > t); };
        higher = (above(p[-w - 1]) | above(p[-w]) | above(p[-w + 1]) | above(p[-1]) | above(p[1]) | above(p[w - 1]) |
                  above(p[w]) | above(p[w + 1])) != 0;
      } else {
        for (int d = 0; d < 8 && !higher; ++d) {
          const int32_t nx = x + kNeighbourDx[d], ny = y + kNeighbourDy[d];
          higher = nx >= 0 && ny >= 0 && nx < g_MapWidth && ny < g_MapHeight && MapCellAt(nx, ny)->territory > t;
        }
      }
      if (!higher || IsWater(x, y)) continue;
      // Territories around, in ascending id above the cell's own.
      for (;;) {
        int32_t m = 256;
        uint8_t ids[8];
        bool present[8] = {};
        for (int d = 0; d < 8; ++d) {
          const int32_t nx = x + kNeighbourDx[d], ny = y + kNeighbourDy[d];
          if (nx < 0 || ny < 0 || nx >= g_MapWidth || ny >= g_MapHeight || IsWater(nx, ny)) continue;
          ids[d] = MapCellAt(nx, ny)->territory;
          if (!main[ids[d]]) continue;
          present[d] = true;
          if (ids[d] > t && ids[d] < m) m = ids[d];
        }
        if (m == 256) break;
        uint8_t mask = 0;
        for (int d = 0; d < 8; ++d)
          if (present[d] && ids[d] == m) mask = static_cast<uint8_t>(mask | 1u << d);
        while (mask) {
          int32_t shape, quarter;
          NeighbourRunShape(&mask, &shape, &quarter);
          TileOverlay o = MakeTileOverlay(shape, kTerritoryBorderImages, kOverlayTerritory, 0);
          o.b2 = static_cast<uint8_t>(quarter);
          TileOverlayAdd(x, y, o);
        }
        t = m;
      }
    }
}

void PaintTerritoryRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t territory) {
  int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  for (int32_t cy = y0; cy <= y1; ++cy)
    for (int32_t cx = x0; cx <= x1; ++cx) MapCellAt(cx, cy)->territory = static_cast<uint8_t>(territory);
  UpdateTerritoryBorders(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}
