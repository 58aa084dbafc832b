// The hit test of the territory map picture: the territory under a point.
#include <cstdint>

#include "economy/territory/territory_rights.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory.h"

bool (*g_TerritoryMapPictureRect)(int32_t* left, int32_t* top, int32_t* width, int32_t* height) = nullptr;

namespace {

constexpr int kEdgeColumns = 800;

// The picture's lower edge curves: per screen column the rows it is
// shifted by, as runs of {value, count}.
constexpr uint8_t kEdgeRuns[][2] = {
    {6, 11}, {5, 10}, {4, 9},   {3, 16},  {2, 22}, {1, 20}, {0, 47}, {1, 26}, {2, 18}, {3, 8},  {0, 136},
    {1, 17}, {2, 15}, {3, 17},  {4, 18},  {5, 14}, {6, 18}, {7, 38}, {6, 6},  {5, 10}, {4, 7},  {3, 3},
    {2, 4},  {1, 4},  {0, 7},   {1, 2},   {2, 2},  {3, 3},  {4, 4},  {5, 5},  {6, 3},  {7, 7},  {8, 4},
    {9, 12}, {10, 27}, {9, 17}, {8, 13},  {7, 11}, {6, 11}, {5, 8},  {4, 12}, {3, 9},  {2, 11}, {1, 13},
    {0, 125}};

struct EdgeTable {
  uint8_t shift[kEdgeColumns] = {};
  constexpr EdgeTable() {
    int x = 0;
    for (const auto& run : kEdgeRuns)
      for (int i = 0; i < run[1] && x < kEdgeColumns; ++i) shift[x++] = run[0];
  }
};
constexpr EdgeTable kEdge;

constexpr int EdgeColumnCount() {
  int n = 0;
  for (const auto& run : kEdgeRuns) n += run[1];
  return n;
}
static_assert(EdgeColumnCount() == kEdgeColumns, "the edge runs cover every column");

}  // namespace

int32_t TerritoryAtPicturePoint(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
  // Columns off the table have no edge: nothing lies there.
  if (x < 0 || x >= kEdgeColumns || width <= 0 || height <= 0 || !g_MapCells) return -1;
  const float fx = static_cast<float>(x - left) / static_cast<float>(width) * static_cast<float>(g_MapWidth);
  const float fy =
      static_cast<float>(y + kEdge.shift[x] - top) / static_cast<float>(height) * static_cast<float>(g_MapHeight);
  if (fx < 0.0f || fy < 0.0f) return -1;
  const int32_t cx = static_cast<int32_t>(fx), cy = static_cast<int32_t>(fy);
  if (cx >= g_MapWidth || cy >= g_MapHeight) return -1;
  const MapCell& cell = *MapCellAt(cx, cy);
  if (TerrainClassOfType(MapCellTerrain(cell)) == kTerrainWater) return -1;
  const Territory* t = LiveTerritory(cell.territory);
  if (!t) return -1;
  if (!t->shown) {
    // A hidden sub-territory stands for its parent; one without is nowhere.
    t = !t->main ? LiveTerritory(t->parent) : nullptr;
    if (!t) return -1;
  }
  return static_cast<int32_t>(t->id);
}

int32_t TerritoryAtMapPoint(int32_t x, int32_t y) {
  int32_t left, top, width, height;
  if (!g_TerritoryMapPictureRect || !g_TerritoryMapPictureRect(&left, &top, &width, &height)) return -1;
  return TerritoryAtPicturePoint(x, y, left, top, width, height);
}
