/*
 * Retires a building once by taking its cell objects off the map and setting its destroyed flag,
 * and finds the live building on a cell through that cell's objects.
 */
#include "world/building.h"

#include "world/cell_object.h"
#include "world/map_grid.h"
#include "world/object_pools.h"

void DestroyBuilding(Building* building, int stationFlag) {
  (void)stationFlag;
  if (building->destroyed) return;
  CellObjectRemoveEverywhere(kCellObjectBuilding, building->id);
  building->destroyed = 1;
}

Building* BuildingAt(int32_t x, int32_t y) {
  const MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return nullptr;
  const CellObject* node = CellObjectFind(*cell, kCellObjectBuilding);
  return node && BuildingIsLive(node->ref) ? GetBuilding(node->ref) : nullptr;
}
