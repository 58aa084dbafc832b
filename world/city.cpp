#include "world/city.h"

#include "world/cell_object.h"
#include "world/map_grid.h"

void CityDelete(City* city) {
  if (MapCell* cell = MapCellOnMap(city->x, city->y)) CellObjectRemove(*cell, kCellObjectCity, city->id);
}
