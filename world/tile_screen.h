// Conversions between map cells and points of a map view.
#pragma once

struct MapView;

// Non-zero when a map cell lies under the view point (x, y).
int ScreenToTile(MapView* view, int x, int y, int* cellX, int* cellY, int fine);
void TileToScreen(MapView* view, int cellX, int cellY, int subX, int subY, int* screenX, int* screenY);
