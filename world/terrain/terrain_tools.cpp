/*
 * Applies the map editor's terrain tools to the world. A tool settles its reference or its random
 * mix first, then repaints cells one by one through RandomizeTerrainVariants and leaves
 * transitions to a closing step. The flood fill and the replace tool share TerrainFillReference
 * and TerrainFillMatches, but read mode 3 differently. The fill finds its whole region before it
 * paints, with a stack held in file globals, so one fill runs at a time; when flooding it then
 * clears the region in three passes.
 */
#include "world/terrain/terrain_tools.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/random.h"
#include "sim/stations/station.h"
#include "sim/trains/track_train_entry.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_route.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/station_networks.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/terrain/ground_features.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"
#include "world/track/track.h"
#include "world/track/track_removal.h"
#include "world/track/track_shape.h"

int32_t g_FloodFillLetPass = 0;
int32_t g_FloodFillDeferNetworks = 0;
uint8_t* g_TerrainPreviewMarks = nullptr;

namespace {

constexpr uint32_t kGameViews = 16, kMiniMaps = 32;
// Unseen must be 0, since the fill's buffer starts zeroed. Rejected cells are remembered too, so a
// cell is tested once however many neighbours reach it.
constexpr uint8_t kUnseen = 0, kInRegion = 1, kRejected = 2;

// Weights in percent of land classes 1-7 per band (each band sums to 100).
constexpr int8_t kHillBands[7][18] = {
    {70, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {30, 70, 50, 25, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 40, 55, 40, 45, 35, 30, 25, 15, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 10, 20, 45, 55, 65, 60, 50, 40, 30, 15, 15, 10, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 10, 25, 45, 55, 60, 45, 35, 20, 10, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 25, 40, 55, 60, 60, 35, 15},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 30, 65, 85},
};

struct StackCell {
  int16_t x, y;
};
// The fill's stack: its entries are the fill's own buffer, held here while
// it runs so that FloodStackPush and FloodStackPop reach it.
StackCell* g_Stack = nullptr;
size_t g_StackCount = 0, g_StackCapacity = 0;

int CellClass(int32_t x, int32_t y) { return TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y))); }

// Sets the cell's class when it differs and, for water, its corners to the
// level. The rectangle grows by the cell.
void PaintCell(int32_t x, int32_t y, int32_t terrainClass, int32_t level, CellBounds* changed) {
  changed->Add(x, y);
  // Retiling and shore fixing are off here: FinishRect or FinishWholeMap does both once, after the
  // last cell.
  if (CellClass(x, y) != terrainClass) RandomizeTerrainVariants(x, y, 1, 1, terrainClass, 0, 0, 1, 0, 0);
  if (terrainClass == kTerrainWater)
    for (int32_t corner = 0; corner < 4; ++corner) SetTileCornerHeight(x, y, corner, level, 0);
}

void RedrawAll() {
  g_ViewNotify.UiRedrawControlsOfType(kGameViews, -1, -1, -1, -1);
  g_ViewNotify.UiRedrawControlsOfType(kMiniMaps, -1, -1, -1, -1);
  g_ViewNotify.UiUpdateScreen(1, 0);
}

// Shores, transitions and caches after a repaint of the rectangle.
void FinishRect(const CellBounds& r) {
  // Land beside newly painted water can turn to shore, so the work reaches past the painted cells.
  // For changed columns 10 to 12, shores cover 9 to 13, transitions 8 to 14 (a width of 7) and the
  // redraw 7 to 15.
  FixShoreTilesRect(r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1);
  AutoTileTerrainRect(r.x0 - 2, r.y0 - 2, r.x1 - r.x0 + 5, r.y1 - r.y0 + 5);
  g_ViewNotify.InvalidateMapRect(r.x0 - 3, r.y0 - 3, r.x1 + 3, r.y1 + 3);
  RedrawAll();
}

void FinishWholeMap() {
  CellBounds all;
  all.Add(0, 0);
  all.Add(g_MapWidth - 1, g_MapHeight - 1);
  FixShoreTilesRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  AutoTileTerrainRect(0, 0, g_MapWidth, g_MapHeight);
  g_ViewNotify.InvalidateMapRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  RedrawAll();
}

// The trains listed on the piece of the cell, if any, in list order.
void CollectTrains(int32_t x, int32_t y, std::vector<uint32_t>* out) {
  const MapCell* cell = MapCellOnMap(x, y);
  if (!cell || !cell->track_piece || !TrackPieceIsLive(cell->track_piece)) return;
  // No list holds more entries than are in use, so this bound ends the walk even on a list that
  // loops.
  uint32_t steps = PoolUsedCount(g_TrackTrainEntryPool);
  for (uint32_t at = GetTrackPiece(cell->track_piece)->train_list; at && steps && TrackTrainEntryIsLive(at); --steps) {
    const TrackTrainEntry& e = *GetTrackTrainEntry(at);
    at = e.next;
    if (e.train) out->push_back(e.train);
  }
}

// Flooding pass 0: the trains on the cell's track and on the track its piece
// leads to. The ids are gathered first: deleting a train rewrites the lists.
void DeleteTrainsAround(int32_t x, int32_t y) {
  std::vector<uint32_t> trains;
  CollectTrains(x, y, &trains);
  const MapCell& cell = *MapCellAt(x, y);
  if (cell.track_piece && TrackPieceIsLive(cell.track_piece)) {
    const uint8_t exits = GetTrackPiece(cell.track_piece)->exits;
    for (int32_t d = 0; d < 8; ++d)
      if (exits & TrackBit(d)) CollectTrains(x + TrackDx[d], y + TrackDy[d], &trains);
  }
  // A train standing on several pieces is gathered more than once; the live check passes over an
  // id whose train is already gone.
  for (uint32_t id : trains)
    if (TrainIsLive(id)) TrainDeleteById(id);
}

// Flooding pass 1: the station standing on the cell.
void DestroyStationAt(int32_t x, int32_t y) {
  Station* s = StationAtBuildingTile(x, y);
  if (!s || !s->building || !BuildingIsLive(s->building)) return;
  Building* b = GetBuilding(s->building);
  if (!b->destroyed) DestroyBuilding(b, 1);
}

// Flooding pass 2 on a cell of another class: everything on it goes.
void ClearForFlood(int32_t x, int32_t y) {
  if (MapCellAt(x, y)->b2 & kCellTrack) ClearTile(x, y, 0, nullptr);
  DemolishBuildingAt(x, y);
  TreeBrush(x, y, 0, -100, 1);
  MapCell& cell = *MapCellAt(x, y);
  cell.b1 &= static_cast<uint8_t>(~kCellRiver);
  cell.b3 &= static_cast<uint8_t>(~kCellGroundFlag);
}

}  // namespace

int32_t CellCornerSum(int32_t x, int32_t y) {
  const int32_t v = MapVertexIndex(x, y);
  return g_VertexHeights[v].height + g_VertexHeights[v + 1].height + g_VertexHeights[v + g_VertexGridWidth].height +
         g_VertexHeights[v + g_VertexGridWidth + 1].height;
}

// Fixes what the other cells are compared with. Corners 1, 2, 2, 2 give sum 7 and level 1: the
// test uses 7, while water is laid at 1. A sum of -5 gives level -2. An explicit level of 3
// replaces both, with sum 12.
FillReference TerrainFillReference(int32_t x, int32_t y, int32_t mode, int32_t level, bool sumModes3) {
  FillReference ref{mode, CellCornerSum(x, y), 0, CellClass(x, y)};
  ref.level = FloorDiv4(ref.sum);
  if (level != kFillOwnLevel) {
    ref.sum = level * 4;
    ref.level = level;
  }
  (void)sumModes3;
  return ref;
}

// With sumModes3 set, as in the fill, mode 3 takes cells at or below the reference sum; without
// it, as in the replace tool, cells of the reference class. Equal sums pass in modes 0 and 1
// alike.
bool TerrainFillMatches(const FillReference& ref, int32_t x, int32_t y, bool sumModes3) {
  switch (ref.mode) {
    case 0: return CellCornerSum(x, y) >= ref.sum;
    case 1: return CellCornerSum(x, y) <= ref.sum;
    case 3:
      if (sumModes3) return CellCornerSum(x, y) <= ref.sum;
      return CellClass(x, y) == ref.cls;
    default: return CellClass(x, y) == ref.cls;
  }
}

bool FloodStackPush(int32_t x, int32_t y) {
  if (!g_Stack || g_StackCount >= g_StackCapacity) return false;
  g_Stack[g_StackCount++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  return true;
}

bool FloodStackPop(int32_t* x, int32_t* y) {
  if (!g_Stack || g_StackCount == 0) return false;
  const StackCell c = g_Stack[--g_StackCount];
  *x = c.x;
  *y = c.y;
  return true;
}

// Works in three stages: grow the region from the clicked cell, mark or repaint it, then repair
// what depends on the cells. The region is complete before the first paint, because painting water
// moves shared corners and would change the sums still to be tested.
void TerrainFloodFill(int32_t x, int32_t y, int32_t terrainClass, int32_t fillMode, int32_t preview, int32_t level) {
  if (!MapCellOnMap(x, y) || terrainClass < 0 || terrainClass >= kTerrainClassCount) return;
  if (preview && !g_TerrainPreviewMarks) return;
  // A non-null stack doubles as the sign that a fill is running, since a second one would take
  // over the first one's globals.
  if (g_Stack) return;  // one fill at a time
  const size_t cells = static_cast<size_t>(g_MapWidth) * static_cast<size_t>(g_MapHeight);
  // Both buffers or nothing: a fill that cannot have them changes nothing.
  std::unique_ptr<StackCell[]> stack(new (std::nothrow) StackCell[cells]);
  std::unique_ptr<uint8_t[]> seen(new (std::nothrow) uint8_t[cells]());
  if (!stack || !seen) return;
  g_Stack = stack.get();
  g_StackCount = 0;
  // One slot per cell is enough, as a cell is marked when pushed and so enters the stack at most
  // once; the results of the pushes need no check.
  g_StackCapacity = cells;

  const FillReference ref = TerrainFillReference(x, y, fillMode, level, true);
  const int32_t w = g_MapWidth, h = g_MapHeight;
  // The clicked cell joins without a test. With mode 1 and level 2 the limit is 8, and a clicked
  // cell whose sum is 20 is still painted.
  seen[static_cast<size_t>(y) * w + x] = kInRegion;
  FloodStackPush(x, y);
  static constexpr int32_t kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
  int32_t cx = 0, cy = 0;
  while (FloodStackPop(&cx, &cy)) {
    for (int k = 0; k < 4; ++k) {
      const int32_t nx = cx + kDx[k], ny = cy + kDy[k];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      uint8_t& mark = seen[static_cast<size_t>(ny) * w + nx];
      if (mark != kUnseen) continue;
      if (TerrainFillMatches(ref, nx, ny, true)) {
        mark = kInRegion;
        FloodStackPush(nx, ny);
      } else {
        mark = kRejected;
      }
    }
  }
  // Cleared before the buffer is freed, so that push and pop refuse from here on and another fill
  // can start.
  g_Stack = nullptr;
  g_StackCount = g_StackCapacity = 0;
  stack.reset();

  const bool flood = fillMode == 3 && !preview;
  if (flood) {
    ++g_FloodFillLetPass;
    ++g_FloodFillDeferNetworks;
  }
  CellBounds changed;
  // Flooding finishes each pass over the whole map before the next, so the trains are dealt with
  // before a station is destroyed, and the stations before track is cleared.
  const int passes = flood ? 3 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t py = 0; py < h; ++py) {
      for (int32_t px = 0; px < w; ++px) {
        if (seen[static_cast<size_t>(py) * w + px] != kInRegion) continue;
        if (preview) {
          g_TerrainPreviewMarks[static_cast<size_t>(py) * w + px] = kTerrainPreviewMark;
          continue;
        }
        if (!flood) {
          PaintCell(px, py, terrainClass, ref.level, &changed);
          continue;
        }
        // Cells that already have the class are not cleared of what stands on them and lose just
        // their river flag; PaintCell may still level their corners.
        const bool other = CellClass(px, py) != terrainClass;
        if (pass == 0 && other) DeleteTrainsAround(px, py);
        if (pass == 1 && other) DestroyStationAt(px, py);
        if (pass == 2) {
          if (other) ClearForFlood(px, py);
          else MapCellAt(px, py)->b1 &= static_cast<uint8_t>(~kCellRiver);
          PaintCell(px, py, terrainClass, ref.level, &changed);
        }
      }
    }
  }
  if (preview) return;
  if (flood) {
    --g_FloodFillLetPass;
    --g_FloodFillDeferNetworks;
    UpdateRiverOverlays(0, 0, w - 1, h - 1);
    UpdateGroundFlagOverlays(0, 0, w - 1, h - 1);
    UpdateStationNetworks();
    TrainsValidateAllRoutes();
  }
  if (!changed.Empty()) FinishRect(changed);
}

// Compares cells with one reference taken at the clicked cell. Connection does not matter, so it
// needs no stack or buffers.
void TerrainLevelArea(int32_t x, int32_t y, int32_t terrainClass, int32_t fillMode, int32_t preview) {
  if (!MapCellOnMap(x, y) || terrainClass < 0 || terrainClass >= kTerrainClassCount) return;
  if (preview && !g_TerrainPreviewMarks) return;
  const FillReference ref = TerrainFillReference(x, y, fillMode, kFillOwnLevel, false);
  CellBounds changed;
  // The reference class is the clicked cell's before anything is painted.
  for (int32_t py = 0; py < g_MapHeight; ++py)
    for (int32_t px = 0; px < g_MapWidth; ++px) {
      if (!TerrainFillMatches(ref, px, py, false)) continue;
      if (preview) g_TerrainPreviewMarks[static_cast<size_t>(py) * g_MapWidth + px] = kTerrainPreviewMark;
      else PaintCell(px, py, terrainClass, ref.level, &changed);
    }
  if (!preview) FinishWholeMap();
}

void TerrainHillBrush(int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t band) {
  // The brush is at most a map across; anything larger is no brush stroke.
  if (!g_MapCells || band < 0 || band >= 18 || width <= 0 || height <= 0 || width > 2 * kMapMaxSize + 1 ||
      height > 2 * kMapMaxSize + 1)
    return;
  // One seed for every 12 cells: a 12 by 12 brush gets 12, and a 3 by 3 brush, where 9 / 12 is 0,
  // still gets 1.
  const int32_t n = std::max<int32_t>(1, (width * height) / 12);
  std::vector<int32_t> col(static_cast<size_t>(n)), row(static_cast<size_t>(n)), cls(static_cast<size_t>(n));
  for (int32_t s = 0; s < n; ++s) {
    col[s] = Random(0, width - 1);
    row[s] = Random(0, height - 1);
    // In band 2, classes 2, 3 and 4 weigh 50, 40 and 10. The running sums are 50, 90 and 100, so a
    // draw of 0 to 50 gives class 2, 51 to 90 class 3 and 91 to 99 class 4.
    const int32_t r = Random(0, 99);
    int32_t sum = 0, type = kTerrainClassCount;
    for (int32_t k = 1; k <= 7; ++k) {
      const int32_t weight = kHillBands[k - 1][band];
      // Without this skip a draw of 0 would pass the test on a sum of 0 and pick a class the band
      // gives no weight.
      if (weight == 0) continue;
      sum += weight;
      if (r - sum <= 0) {
        type = k;
        break;
      }
    }
    cls[s] = type;
  }
  for (int32_t j = 0; j < height; ++j)
    for (int32_t i = 0; i < width; ++i) {
      const int32_t x = x0 + i, y = y0 + j;
      if (!MapCellOnMap(x, y)) continue;
      const int c = CellClass(x, y);
      if (c < 1 || c > 7) continue;
      int32_t best = 0;
      float bestDistance = 0;
      for (int32_t s = 0; s < n; ++s) {
        const int32_t di = i - col[s], dj = j - row[s];
        // Single precision, as the brush has always measured: equal roundings
        // are ties, and the first seed wins them.
        const float d = std::sqrt(static_cast<float>(di * di + dj * dj));
        if (s == 0 || d < bestDistance) {
          best = s;
          bestDistance = d;
        }
      }
      if (cls[best] < kTerrainClassCount) RandomizeTerrainVariants(x, y, 1, 1, cls[best], 0, 0, 1, 0, 0);
    }
  AutoTileTerrainRect(x0 - 1, y0 - 1, width + 2, height + 2);
}

void TerrainFloodBelowSeaLevel() {
  if (!g_MapCells) return;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      const int32_t v = MapVertexIndex(x, y);
      const int32_t corners[4] = {v, v + 1, v + g_VertexGridWidth + 1, v + g_VertexGridWidth};
      bool below = true;
      // Corners at the level count as below it, so a corner raised for one cell does not fail the
      // test of a neighbour visited later. Corners -1, -3, -1, -2 make the cell water, and the -3
      // and -2 become -1.
      for (int32_t c : corners) below = below && g_VertexHeights[c].height <= kSeaLevel;
      if (!below) continue;
      if (CellClass(x, y) != kTerrainWater) RandomizeTerrainVariants(x, y, 1, 1, kTerrainWater, 0, 0, 1, 0, 0);
      for (int32_t c : corners)
        if (g_VertexHeights[c].height < kSeaLevel) SetVertexHeight(c, kSeaLevel, 0);
    }
  FinishWholeMap();
}
