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

// The id of a node of the pool.
uint16_t NodeId(const CellObject* node) {
  const RecordPool* pool = g_CellObjectPool;
  return static_cast<uint16_t>((reinterpret_cast<const uint8_t*>(node) - pool->records) / pool->recordSize);
}

// Unlinks and frees the node the link points at.
void Unlink(const Link& link) {
  uint16_t id = link.get();
  uint16_t next = GetCellObject(id)->next;
  PoolFree(g_CellObjectPool, id);
  link.set(next);
}

// Where the lists of recently changed cells end, and whether they hold a
// building: smoky cells list tens of particles, and a particle's insert (at
// the end) and the flag's refresh after its removal would each walk them
// all. A cell's entry is kept right by every change made here, and trusted
// only while it still matches the cell's head, the node pool's generation
// and a last node that is live and ends the list; one that fails is dropped
// for good, so that a list rewritten elsewhere (a load, a reset, a new grid)
// is walked again. An entry holds only lists whose every node is of kind 1
// or more, so that a particle's place is always after the last node.
struct ListEnd {
  const MapCell* cell;  // null: no entry
  uint32_t generation;  // of the node pool
  uint16_t head;
  uint16_t tail;
  bool building;
};
constexpr size_t kListEnds = 16384;  // a power of two
ListEnd g_ListEnds[kListEnds];
// Whether any entry was made since they were all dropped: a world without
// smoke (headless play) never makes one, and its lists' changes then skip
// the lookup.
bool g_ListEndsMade = false;

ListEnd& ListEndSlot(const MapCell& cell) {
  return g_ListEnds[(reinterpret_cast<uintptr_t>(&cell) / sizeof(MapCell)) & (kListEnds - 1)];
}

// The cell's entry while it can be trusted, else null.
[[gnu::always_inline]] inline ListEnd* TrustedEnd(const MapCell& cell) {
  if (!g_ListEndsMade) return nullptr;
  ListEnd& end = ListEndSlot(cell);
  const RecordPool* pool = g_CellObjectPool;
  if (end.cell != &cell || !pool) return nullptr;
  const uint16_t tail = end.tail;
  if (end.generation == pool->generation && end.head == cell.object_head &&
      (tail == 0 ? end.head == 0 : !PoolSlotIsEmpty(pool, tail) && GetCellObject(tail)->next == 0))
    return &end;
  end.cell = nullptr;
  return nullptr;
}

void ForgetEnd(const MapCell& cell) {
  ListEnd& end = ListEndSlot(cell);
  if (end.cell == &cell) end.cell = nullptr;
}
}  // namespace

void CellObjectForgetListEnds() {
  for (ListEnd& end : g_ListEnds) end.cell = nullptr;
  g_ListEndsMade = false;
}

uint16_t CellObjectInsert(MapCell& cell, uint8_t kind, uint32_t ref) { return CellObjectInsert(cell, kind, ref, nullptr); }

uint16_t CellObjectInsert(MapCell& cell, uint8_t kind, uint32_t ref, CellObjectRun* run) {
  ListEnd* end = TrustedEnd(cell);
  uint16_t prev = 0;
  uint16_t at = cell.object_head;
  // Whether a particle's walk below passed the whole list, and met a
  // building.
  bool walkedAll = false;
  bool building = false;
  if (run && run->cell == &cell && run->kind == kind) {
    prev = run->prev;
    at = run->at;
  } else if (kind == kCellObjectParticle && end) {
    // Every node listed is of kind 1 or more: a walk would pass them all.
    prev = end->tail;
    at = 0;
  } else if (kind == kCellObjectParticle) {
    while (at && GetCellObject(at)->kind >= kind) {
      building = building || GetCellObject(at)->kind == kCellObjectBuilding;
      prev = at;
      at = GetCellObject(at)->next;
    }
    walkedAll = at == 0;
  } else {
    // Only smoke makes long lists: the other kinds' inserts make no entry
    // (the short lists of units and buildings alone are cheaper walked).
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
  if (kind < kCellObjectParticle) {
    if (end) end->cell = nullptr;
  } else if (end) {
    end->head = cell.object_head;
    if (at == 0) end->tail = id;
    end->building = end->building || kind == kCellObjectBuilding;
  } else if (walkedAll) {
    // Every node is of kind 1 or more.
    ListEndSlot(cell) = ListEnd{&cell, g_CellObjectPool->generation, cell.object_head, id, building};
    g_ListEndsMade = true;
  }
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
  ListEnd* end = TrustedEnd(cell);
  Link link{&cell, nullptr};
  for (uint16_t id = link.get(); id; id = link.get()) {
    CellObject* node = GetCellObject(id);
    if (node->kind == kind && node->ref == ref) {
      const bool last = node->next == 0;
      Unlink(link);
      if (end) {
        end->head = cell.object_head;
        // The node before is the new last one (a free moves no node).
        if (last) end->tail = link.node ? NodeId(link.node) : 0;
        // The list holds the buildings it held, unless one of them went.
        if (kind != kCellObjectBuilding) {
          SetBuildingFlag(cell, end->building);
          return;
        }
        end->cell = nullptr;
      }
      CellObjectRefreshFlag(cell);
      return;
    }
    link.node = node;
  }
}

void CellObjectRemoveNode(MapCell& cell, uint16_t target) {
  ForgetEnd(cell);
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
    ForgetEnd(cell);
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
