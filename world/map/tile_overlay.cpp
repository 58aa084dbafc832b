/*
 * Keeps each cell's overlays as a linked list sorted by layer, highest first, and derives cell
 * flags from the lists and the terrain. Adding and removing take records from a shared free list
 * and give them back, then refresh the cell's overlay flags. TileFlagsRefreshRect works out the
 * obstacle, feature and edge flags over a rectangle, apart from the lists. The list functions
 * ignore points off the map, while the grid itself must outlive the lists' heads.
 */
#include "world/map/tile_overlay.h"

#include <cstddef>
#include <cstdlib>

#include "platform/core/fatal_stop.h"
#include "platform/core/random.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"

namespace {

// No range test here: callers check OnMap first.
TileOverlay*& Head(int32_t x, int32_t y) { return g_CellOverlays[y * g_MapWidth + x]; }

bool OnMap(int32_t x, int32_t y) { return g_MapCells && x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }

// Frame + 1 indexes this table; frames past it mark nothing.
const uint8_t kGroundFrameMarks[12] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0};

// Overlay records come from slabs with a free list: a large map holds
// hundreds of thousands, rebuilt on every load and brush stroke. Every record
// lives in a cell's list, so releasing all lists releases the slabs.
constexpr size_t kSlabRecords = 4096;
struct OverlaySlab {
  OverlaySlab* next;
  TileOverlay records[kSlabRecords];
};
OverlaySlab* g_Slabs = nullptr;
TileOverlay* g_FreeRecords = nullptr;

// Returns a record with unset content, or null when memory runs out. A new slab is pushed from its
// last record to its first, so records are handed out in address order.
TileOverlay* NewRecord() {
  if (!g_FreeRecords) {
    OverlaySlab* slab = static_cast<OverlaySlab*>(std::malloc(sizeof(OverlaySlab)));
    if (!slab) return nullptr;
    slab->next = g_Slabs;
    g_Slabs = slab;
    for (size_t i = kSlabRecords; i-- > 0;) {
      slab->records[i].next = g_FreeRecords;
      g_FreeRecords = &slab->records[i];
    }
  }
  TileOverlay* record = g_FreeRecords;
  g_FreeRecords = record->next;
  return record;
}

void FreeRecord(TileOverlay* record) {
  record->next = g_FreeRecords;
  g_FreeRecords = record;
}

}  // namespace

TileOverlay* TileOverlayFirst(int32_t x, int32_t y) { return OnMap(x, y) ? Head(x, y) : nullptr; }

void TileOverlayAdd(int32_t x, int32_t y, const TileOverlay& record) {
  if (!OnMap(x, y)) return;
  TileOverlay* node = NewRecord();
  // Out of memory, the overlay is dropped and the cell stays as it was.
  if (!node) return;
  *node = record;
  // The walk stops at the first record whose layer is not higher, so a new record goes in front of
  // those of its own layer: adding layer 3 to layers 5, 3, 1 puts it right after the 5.
  const int layer = TileOverlayLayerOf(record);
  TileOverlay** link = &Head(x, y);
  while (*link && TileOverlayLayerOf(**link) > layer) link = &(*link)->next;
  // Must follow the copy of the record, which overwrites the link.
  node->next = *link;
  *link = node;
  TileOverlayRefreshFlags(x, y);
}

// Returns 1 when an overlay was removed and the terrain type was left alone; 0 when nothing
// matched or the type was replaced. A nonzero `all` takes every layer.
int TileOverlayRemoveLayerFromList(int32_t x, int32_t y, int layer, int all) {
  if (!OnMap(x, y)) return 0;
  int result = 0;
  // Points at the link that leads to the current record, so the head needs no special case. After
  // a removal it stays put, as it already leads to the next record.
  TileOverlay** link = &Head(x, y);
  while (*link) {
    TileOverlay* node = *link;
    if (all || TileOverlayLayerOf(*node) == layer) {
      *link = node->next;
      // The record must be unlinked by now: freeing reuses its next field for the free list.
      FreeRecord(node);
      result = 1;
    } else {
      link = &node->next;
    }
  }
  // Noted before the terrain step, which can set the result back to 0.
  const bool freed = result != 0;
  if (layer == 0 || all) {
    MapCell& cell = *MapCellAt(x, y);
    const int type = MapCellTerrain(cell);
    const TerrainClass& c = g_TerrainClasses[TerrainClassOfType(type)];
    // A type outside the class's plain range is swapped for a random one of its first group.
    if (type < c.groupStart[0] || type >= c.plainEnd) {
      MapCellSetTerrain(cell, static_cast<uint16_t>(c.groupStart[0] + Random(0, c.groupCount[0] - 1)));
      result = 0;
    }
  }
  // The flags follow the list whatever the result says, or a cell whose last
  // overlay went would still claim to have some.
  if ((freed || result) && !ShuttingDown) TileOverlayRefreshFlags(x, y);
  return result;
}

void TileOverlayRefreshFlags(int32_t x, int32_t y) {
  if (!OnMap(x, y)) return;
  MapCell& cell = *MapCellAt(x, y);
  const bool has = Head(x, y) != nullptr;
  bool notPlain = has;
  if (!has) {
    const int type = MapCellTerrain(cell);
    const TerrainClass& c = g_TerrainClasses[TerrainClassOfType(type)];
    notPlain = type < c.groupStart[0] || type > c.plainEnd;
  }
  cell.b6 = static_cast<uint8_t>(has ? cell.b6 | kCellHasOverlays : cell.b6 & ~kCellHasOverlays);
  cell.b2 = static_cast<uint8_t>(notPlain ? cell.b2 | kCellDrawnSingly : cell.b2 & ~kCellDrawnSingly);
}

int TileOverlayLayer3Frame(int32_t x, int32_t y) {
  for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
    if (TileOverlayLayerOf(*o) == kOverlayGroundFlag) return TileOverlayFrame(*o);
  // Also the answer for a point off the map, whose list is empty.
  return -1;
}

int TileGroundOverlayFlag(int32_t x, int32_t y) {
  // No such overlay gives -1 + 1 = 0, which marks nothing. Frame 3 reads entry 4 and is marked, as
  // are frames 7 to 9.
  const int at = TileOverlayLayer3Frame(x, y) + 1;
  return at >= 0 && at < 12 ? kGroundFrameMarks[at] : 0;
}

// Runs two passes, because the edge test reads the neighbours' obstacle flags, which the first
// pass must have settled for the whole rectangle. Cells outside it keep their edge flags, so a
// caller whose change affects neighbours must include them.
void TileFlagsRefreshRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      MapCell& cell = *MapCellAt(x, y);
      const int cls = TerrainClassOfType(MapCellTerrain(cell));
      int kind = cell.b2 & kCellGroundKindMask;
      const bool obstacle = cls == kTerrainWater || (cls == 0 && kind != 4) || cls == 9 || cls == 10 ||
                            cls == 11 || cell.track_piece != 0 || (cell.b1 & kCellRiver) ||
                            ((cell.b2 & kCellBuilding) && kind < 10);
      // Thinned-out trees and scrub leave nothing behind.
      if ((cell.b3 & kCellDensityMask) == 0 && kind != 0 && kind != 3 && kind < 10) {
        kind = 0;
        cell.b2 &= static_cast<uint8_t>(~kCellGroundKindMask);
      }
      uint8_t b6 = static_cast<uint8_t>(cell.b6 & ~(kCellObstacle | kCellFeature));
      if (obstacle) b6 |= kCellObstacle;
      // Obstacle and feature exclude each other: a feature on an obstacle cell is not flagged.
      if (!obstacle && kind != 0) b6 |= kCellFeature;
      cell.b6 = b6;
    }
  }
  auto clear = [](const MapCell& c) { return !(c.b6 & kCellObstacle); };
  const int32_t w = g_MapWidth;
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      MapCell& cell = *MapCellAt(x, y);
      // Each range test stands before the neighbour read it guards, so no read leaves the grid.
      const MapCell* p = &cell;
      // The north test starts at row 2: the second row counts as an edge row.
      const bool inner = (cell.b6 & kCellFeature) && x >= 1 && clear(p[-1]) && y >= 2 && clear(p[-w]) &&
                         x < w - 1 && clear(p[1]) && y < g_MapHeight - 1 && clear(p[w]);
      // Cells without the feature flag get the edge flag too.
      cell.b6 = static_cast<uint8_t>(inner ? cell.b6 & ~kCellEdge : cell.b6 | kCellEdge);
    }
  }
}

// Needs the map dimensions still set, to reach every head. The records go with their slabs, so the
// free list, which points into them, is emptied as well.
void TileOverlaysFreeAll() {
  if (g_CellOverlays)
    for (int32_t i = 0, cells = g_MapWidth * g_MapHeight; i < cells; ++i) g_CellOverlays[i] = nullptr;
  while (OverlaySlab* slab = g_Slabs) {
    g_Slabs = slab->next;
    std::free(slab);
  }
  g_FreeRecords = nullptr;
}
