// A node of a map cell's list of the objects standing on it.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct CellObject {
  uint8_t kind;  // CellObjectKind
  uint32_t ref;  // id of the named object; the upper half is 0
  uint16_t next;
};
#pragma pack(pop)
CDV_RECORD_SIZE(CellObject, 7);
CDV_FIELD_AT(CellObject, ref, 1);
CDV_FIELD_AT(CellObject, next, 5);

inline void SwapRecord(CellObject& r) {
  CDV_SWAP(r, ref);
  CDV_SWAP(r, next);
}

struct MapCell;

// What a node names; a cell's list holds the kinds highest first.
enum CellObjectKind : uint8_t {
  kCellObjectParticle = 1,
  kCellObjectTrainUnit = 2,
  kCellObjectBuilding = 3,
  kCellObjectStation = 4,
  kCellObjectCity = 5,
};

uint16_t CellObjectInsert(MapCell& cell, uint8_t kind, uint32_t ref);
// Where the last insert through it put its node: for inserts of one kind made
// one after another (smoke puffs by the batch), the next insert on the same
// cell goes in after that node, as a walk of the list would find, so long as
// nothing but these inserts changed the list meanwhile. A maker that cannot
// promise that for a step clears it (cell = nullptr).
struct CellObjectRun {
  const MapCell* cell = nullptr;
  uint8_t kind = 0;
  uint16_t prev = 0;  // the node the next one follows; 0: the cell's head
  uint16_t at = 0;    // the node the next one goes in front of
};
uint16_t CellObjectInsert(MapCell& cell, uint8_t kind, uint32_t ref, CellObjectRun* run);
// What CellObjectInsert followed at once by CellObjectRemove of the same pair
// leaves behind, for an object that ends the moment it is placed: the node
// pool moves on (or grows) as for a node made and freed, and the building
// flag is refreshed; the list itself ends as it was.
void CellObjectInsertAndRemove(MapCell& cell, uint8_t kind, uint32_t ref);
// `count` of those one after another, for pairs none of which is listed (a
// kind the list holds no node of): the pairs themselves then do not matter.
void CellObjectInsertAndRemoveUnlisted(MapCell& cell, uint32_t count);
CellObject* CellObjectFind(const MapCell& cell, uint8_t kind);
bool CellObjectContains(const MapCell& cell, uint8_t kind, uint32_t ref);
void CellObjectRemove(MapCell& cell, uint8_t kind, uint32_t ref);
void CellObjectRemoveNode(MapCell& cell, uint16_t node);
void CellObjectRemoveEverywhere(uint8_t kind, uint32_t ref);
void CellObjectRemoveKind(MapCell& cell, uint8_t kind);
CellObject* CellObjectRefreshFlag(MapCell& cell);
// Drops what the lists' changes here remember of where each list ends: for a
// grid made, emptied or freed (the node pool's own replacement is noticed
// without it).
void CellObjectForgetListEnds();
