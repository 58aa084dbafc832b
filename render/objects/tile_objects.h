// What stands on a tile, turned into draw-list items during the map paint's
// tile walk: ground features today; masts, bridges, buildings, trains,
// particles, flags and names join as their passes are built.
#pragma once
#include <cstdint>

struct MapCell;

// Queues the items of tile (x, y) of the paint in progress.
void PaintTileObjects(int32_t x, int32_t y);
// Queues only the building pictures drawn from tile (x, y) (a tile beyond
// the object margins that a big building reaches into the view from).
void PaintTileBuildings(int32_t x, int32_t y);
// False where PaintTileObjects has nothing to queue for the cell in this
// paint.
bool TileObjectsMayPaint(const MapCell* c);

// The shade objects on a tile are drawn with, from its slope shade (16 is
// level light) in view rotation r.
int32_t ObjectShadeForTile(uint8_t slopeShade, int rotation);

// Ground features (trees, scrub, crops, rubble) of tile (x, y).
void PaintGroundFeatures(int32_t x, int32_t y);
