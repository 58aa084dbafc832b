// Track directions and the shapes of buildable track pieces.
#pragma once
#include <cstdint>

// Directions 0-7 clockwise from north: even ones name a cell edge, odd ones a
// corner. Track leaving a cell by side d leads into (x + dx[d], y + dy[d]).
extern const int32_t TrackDx[8];
extern const int32_t TrackDy[8];
inline int32_t TrackOpposite(int32_t d) { return (d + 4) & 7; }
inline uint8_t TrackBit(int32_t d) { return static_cast<uint8_t>(1u << (d & 7)); }

// Shape number and rotation 0-3 of an exit mask; the shape byte is 'c' when
// the mask is no buildable piece.
struct TrackShape {
  uint8_t shape;
  uint8_t rotation;
};
constexpr uint8_t kTrackShapeNone = 'c';

// The full table, and the one without the T-junction shapes 19 and 20.
extern TrackShape TrackShapeTable[256];
extern TrackShape TrackShapeTableNoT[256];

// Derives both tables from the base shapes.
void TrackShapeTablesInit();

inline bool TrackMaskBuildable(uint8_t mask, bool withoutT) {
  return (withoutT ? TrackShapeTableNoT : TrackShapeTable)[mask].shape != kTrackShapeNone;
}
