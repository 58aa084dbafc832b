#include "world/city.h"

#include "world/cell_object.h"
#include "world/map_grid.h"

void CityDelete(City* city) {
  if (g_MapCells && city->x >= 0 && city->x < g_MapWidth && city->y >= 0 && city->y < g_MapHeight)
    CellObjectRemove(*MapCellAt(city->x, city->y), kCellObjectCity, city->id);
}
