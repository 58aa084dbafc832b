#include "world/building.h"

#include "world/cell_object.h"

void DestroyBuilding(Building* building, int stationFlag) {
  (void)stationFlag;
  if (building->destroyed) return;
  CellObjectRemoveEverywhere(kCellObjectBuilding, building->id);
  building->destroyed = 1;
}
