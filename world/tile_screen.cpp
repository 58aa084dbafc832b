// Least form: no map views exist yet, so no point lies over a cell.
#include "world/tile_screen.h"

int ScreenToTile(MapView*, int, int, int* cellX, int* cellY, int) {
  *cellX = -1;
  *cellY = -1;
  return 0;
}

void TileToScreen(MapView*, int, int, int, int, int* screenX, int* screenY) {
  *screenX = 0;
  *screenY = 0;
}
