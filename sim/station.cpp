/*
 * Takes a station off the map once: its cell objects go, its cell loses the station bit, and the
 * deleted flag stops repeats.
 */
#include "sim/station.h"

#include "world/cell_object.h"
#include "world/map_grid.h"

void StationDestroy(Station* station, int flag) {
  (void)flag;
  if (station->deleted) return;
  CellObjectRemoveEverywhere(kCellObjectStation, station->id);
  if (g_MapCells && station->x >= 0 && station->x < g_MapWidth && station->y >= 0 && station->y < g_MapHeight)
    MapCellAt(station->x, station->y)->b6 &= static_cast<uint8_t>(~kCellStation);
  station->deleted = 1;
}
