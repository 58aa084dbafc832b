// Rivers and the ground flag: two per-cell flags drawn as networks of
// overlays (layer 2 for rivers, layer 3 for the ground flag) chosen from the
// flags of the four edge neighbours. Sides are 0 north, 1 east, 2 south,
// 3 west; a side beyond the map edge always counts as set.
#pragma once
#include <cstdint>

#include "world/map/map_cell.h"

constexpr uint8_t kCellFlowMask = 0x06;  // byte 1: the side a river runs on to
inline int RiverFlow(const MapCell& c) { return (c.b1 & kCellFlowMask) >> 1; }
inline void RiverSetFlow(MapCell& c, int side) {
  c.b1 = static_cast<uint8_t>((c.b1 & ~kCellFlowMask) | ((side & 3) << 1));
}

// Sets or clears the ground flag and rebuilds the pieces around the cell.
void SetTileGroundFlag(int32_t x, int32_t y, int32_t on);
// Sets or clears the river flag, or with on set over an existing river turns
// its flow to the next open side. With refresh, makes the flows along the
// river consistent and rebuilds its overlays.
void SetTileRiver(int32_t x, int32_t y, int32_t on, int32_t refresh);
// The sides a river cell may flow to: neighbours off the map or with a river;
// a single one also opens the side opposite, none opens north.
void RiverOpenSides(int32_t x, int32_t y, uint8_t open[4], int32_t* count);
// Turns the cell's flow clockwise onto an open side; advance turns it one
// step first.
void RiverChooseFlow(int32_t x, int32_t y, int32_t advance);
// Makes the flows along the river around (x, y) consistent, sweeping outwards
// until nothing changes; returns the rectangle of the river cells visited.
void RiverPropagateFlow(int32_t x, int32_t y, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
// Rebuild the overlays of the rectangle (inclusive corners).
void UpdateRiverOverlays(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void UpdateGroundFlagOverlays(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

