// The drawing state of track cells: the track overlays of each cell, the
// picture of river bridges, the ends of water spans and the masts of
// electrified track.
#pragma once
#include <cstdint>

// Frame table of the track pictures, by (row, column); 99 means no drawing.
constexpr int kTrackFrameRows = 21;
constexpr uint8_t kTrackNoFrame = 99;
extern const uint8_t g_TrackFrameTable[kTrackFrameRows][4];

// (row, column) of the frame table for an exit mask; row 0xFF when the mask
// has no drawing.
struct TrackFrameCell {
  uint8_t row, col;
};
TrackFrameCell TrackShapeFrameCell(uint8_t mask);
// (row, column) for a corner mask 1..15 of neighbours' diagonals passing the
// cell (bit 0 north-east, 1 south-east, 2 south-west, 3 north-west).
extern const TrackFrameCell g_TrackCornerFrameCells[16];
// Double track joins a neighbour's diagonal at corner c (0..3) with frame
// kCornerJointFrame + c.
constexpr int kCornerJointFrame = 65;

// Rebuilds the drawing state over an inclusive cell rectangle: layers 4 and 5
// (built track) or, with preview, 6 and 7 (the track preview). 1 when every
// track shape met has a drawing, else 0.
int32_t UpdateTrackTilesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t preview);
