// Auto-tiling: the borders between terrain classes, drawn by giving a cell a
// blended type or by layer-0 overlays picked from its neighbours, and the
// edge pieces that turn with the main view.
#pragma once
#include <cstdint>

// Edge pieces by the length of a run of neighbours.
enum NeighbourRunShape : int32_t {
  kRunLoneCorner = 0,
  kRunOneSide = 1,
  kRunTwoSides = 2,
  kRunThreeSides = 3,
  kRunFullRing = 4,
};

// Takes the first run of set neighbours out of the eight-neighbour mask (bit
// 0 north, then clockwise; corners next to a set side count as set) and names
// its piece and quarter-turn. An empty or full mask gives the full ring.
void NeighbourRunShape(uint8_t* mask, int32_t* shape, int32_t* quarter);
// Rebuilds the layer-0 overlays and blended types of (x, y, width, height),
// then the derived flags, the rotation of edge pieces and the territory
// borders around it.
void AutoTileTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height);
// Turns the edge pieces of the classes 9, 10, 11 and 17 in the rectangle
// (inclusive corners) to the main view's rotation; repeating it changes
// nothing.
void UpdateOverlayRotation(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
