// The objects of a map cell's object list as draw-list items: effect
// particles, train units, buildings and city names.
#pragma once
#include <cstdint>

constexpr int kMaxUnitsPerCell = 20;

// Queues the objects of tile (x, y) of the paint in progress.
void PaintCellObjects(int32_t x, int32_t y);
// Queues only the pictures (with their decorations and flags) of the
// buildings drawn from tile (x, y): for tiles beyond the object margins whose
// big buildings still reach into the view.
void PaintCellBuildings(int32_t x, int32_t y);

// The ordering key of a train unit at map point (X, Y) in 1/64 tiles, in
// rotation r: its depth, the train's component, and the line it runs on
// (0 the middle; 1 and 2 the two lines of double track) in direction d.
uint32_t TrainUnitDepthKey(int rotation, int32_t X, int32_t Y, uint32_t trainComponent, int line, int direction);
