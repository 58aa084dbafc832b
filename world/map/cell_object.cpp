#include "world/map/cell_object.h"

#include "platform/core/pool.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"

namespace {
// The link that points at a node: the cell's head, or a node's next field.
// Links are unaligned 16-bit fields of packed records, so they are read and
// written by value.
struct Link {
  MapCell* cell;
  CellObject* node;
  uint16_t get() const { return node ? node->next : cell->object_head; }
  void set(uint16_t v) const {
    if (node)
      node->next = v;
    else
      cell->object_head = v;
  }
};

// The cell's flag: whether its list holds a building.
void SetBuildingFlag(MapCell& cell, bool building) {
  if (building)
    cell.b2 |= kCellBuilding;
  else
    cell.b2 &= static_cast<uint8_t>(~kCellBuilding);
}

// Unlinks and frees the node the link points at.
void Unlink(const Link& link) {
  uint16_t id = link.get();
  uint16_t next = GetCellObject(id)->next;
  PoolFree(g_CellObjectPool, id);
  link.set(next);
}
}  // namespace

uint16_t CellObjectInsert(MapCell& cell, uint8_t kind, uint32_t ref) { return CellObjectInsert(cell, kind, ref, nullptr); }

uint16_t CellObjectInsert(MapCell& cell, uint8_t kind, uint32_t ref, CellObjectRun* run) {
  uint16_t prev = 0;
  uint16_t at = cell.object_head;
  if (run && run->cell == &cell && run->kind == kind) {
    prev = run->prev;
    at = run->at;
  } else {
    while (at && GetCellObject(at)->kind >= kind) {
      prev = at;
      at = GetCellObject(at)->next;
    }
  }
  CellObject fresh{kind, ref, at};
  // The allocation may move every node, so the previous node is found again.
  uint16_t id = static_cast<uint16_t>(PoolAlloc(g_CellObjectPool, &fresh));
  // A pool that has used every id refuses; the list stays whole (and the
  // run's place with it).
  if (run) *run = CellObjectRun{&cell, kind, id ? id : prev, at};
  if (!id) return 0;
  if (prev)
    GetCellObject(prev)->next = id;
  else
    cell.object_head = id;
  if (kind == kCellObjectBuilding) cell.b2 |= kCellBuilding;
  return id;
}

void CellObjectInsertAndRemove(MapCell& cell, uint8_t kind, uint32_t ref) {
  // One walk of the list answers both questions below.
  bool building = false;
  for (uint16_t id = cell.object_head; id;) {
    const CellObject* node = GetCellObject(id);
    if (node->kind == kind && node->ref == ref) {
      // A pair already listed is the one the removal would take, leaving
      // the new node behind: that rare case takes the long way.
      CellObjectInsert(cell, kind, ref);
      CellObjectRemove(cell, kind, ref);
      return;
    }
    building = building || node->kind == kCellObjectBuilding;
    id = node->next;
  }
  // A full pool lists nothing, and the removal then finds nothing to
  // refresh; else the refresh finds the list as it was.
  if (PoolAllocAndFree(g_CellObjectPool)) SetBuildingFlag(cell, building);
}

void CellObjectInsertAndRemoveUnlisted(MapCell& cell, uint32_t count) {
  if (PoolAllocAndFreeTimes(g_CellObjectPool, count)) CellObjectRefreshFlag(cell);
}

CellObject* CellObjectFind(const MapCell& cell, uint8_t kind) {
  for (uint16_t id = cell.object_head; id;) {
    CellObject* node = GetCellObject(id);
    if (node->kind == kind) return node;
    id = node->next;
  }
  return nullptr;
}

bool CellObjectContains(const MapCell& cell, uint8_t kind, uint32_t ref) {
  for (uint16_t id = cell.object_head; id;) {
    CellObject* node = GetCellObject(id);
    if (node->kind == kind && node->ref == ref) return true;
    id = node->next;
  }
  return false;
}

void CellObjectRemove(MapCell& cell, uint8_t kind, uint32_t ref) {
  Link link{&cell, nullptr};
  for (uint16_t id = link.get(); id; id = link.get()) {
    CellObject* node = GetCellObject(id);
    if (node->kind == kind && node->ref == ref) {
      Unlink(link);
      CellObjectRefreshFlag(cell);
      return;
    }
    link.node = node;
  }
}

void CellObjectRemoveNode(MapCell& cell, uint16_t target) {
  Link link{&cell, nullptr};
  for (uint16_t id = link.get(); id; id = link.get()) {
    if (id == target) {
      Unlink(link);
      CellObjectRefreshFlag(cell);
      return;
    }
    link.node = GetCellObject(id);
  }
}

void CellObjectRemoveEverywhere(uint8_t kind, uint32_t ref) {
  if (!g_MapCells) return;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x) CellObjectRemove(*MapCellAt(x, y), kind, ref);
}

void CellObjectRemoveKind(MapCell& cell, uint8_t kind) {
  for (;;) {
    Link link{&cell, nullptr};
    uint16_t id = link.get();
    while (id && GetCellObject(id)->kind != kind) {
      link.node = GetCellObject(id);
      id = link.get();
    }
    if (!id) return;
    uint32_t ref = GetCellObject(id)->ref;
    Unlink(link);
    if (ref) CellObjectRemoveEverywhere(kind, ref);
    CellObjectRefreshFlag(cell);
  }
}

CellObject* CellObjectRefreshFlag(MapCell& cell) {
  CellObject* building = CellObjectFind(cell, kCellObjectBuilding);
  SetBuildingFlag(cell, building != nullptr);
  return building;
}
