/*
 * Expands a short list of base track pieces, turned in quarter steps, into two tables indexed by
 * exit mask, so that a mask's shape and rotation take one lookup.
 */
#include "world/track/track_shape.h"

const int32_t TrackDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t TrackDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

TrackShape TrackShapeTable[256];
TrackShape TrackShapeTableNoT[256];

namespace {

struct BaseShape {
  uint8_t shape;
  uint8_t mask;  // exits at rotation 0
};

constexpr uint8_t Bits(int a) { return static_cast<uint8_t>(1u << a); }
constexpr uint8_t Bits(int a, int b) { return static_cast<uint8_t>(Bits(a) | Bits(b)); }
constexpr uint8_t Bits(int a, int b, int c) { return static_cast<uint8_t>(Bits(a, b) | Bits(c)); }
constexpr uint8_t Bits(int a, int b, int c, int d) { return static_cast<uint8_t>(Bits(a, b, c) | Bits(d)); }

constexpr BaseShape kBaseShapes[] = {
    {0, Bits(0)},          {1, Bits(0, 4)},       {2, Bits(0, 3)},        {3, Bits(0, 5)},
    {4, Bits(0, 3, 4)},    {5, Bits(0, 4, 5)},    {6, Bits(0, 2, 4, 6)},  {7, Bits(0, 1, 4, 5)},
    {8, Bits(0, 3, 4, 7)}, {9, Bits(1)},          {10, Bits(1, 5)},       {11, Bits(0, 1, 5)},
    {12, Bits(1, 2, 5)},   {13, Bits(1, 3, 5, 7)}, {19, Bits(0, 2, 6)},   {20, Bits(3, 5, 7)},
};

// Every direction d of the mask moved to (d - 2r) mod 8.
uint8_t Rotate(uint8_t mask, int r) {
  // Rotation 1 turns the mask 6 places to the left: exits 0 and 3 become 6 and 1, so 0x09 gives
  // 0x42. At rotation 0 the right shift by 8 adds nothing.
  const int by = (8 - 2 * r) & 7;
  return static_cast<uint8_t>(((mask << by) | (mask >> (8 - by))) & 0xFF);
}

}  // namespace

// Must run before the first lookup: the zeroed tables read as shape 0, not kTrackShapeNone, so
// every mask would count as buildable.
void TrackShapeTablesInit() {
  for (int m = 0; m < 256; ++m) TrackShapeTable[m] = TrackShapeTableNoT[m] = {kTrackShapeNone, 0};
  for (const BaseShape& s : kBaseShapes) {
    // Rotations that repeat a mask keep the lowest.
    for (int r = 3; r >= 0; --r) {
      const uint8_t m = Rotate(s.mask, r);
      TrackShapeTable[m] = {s.shape, static_cast<uint8_t>(r)};
      if (s.shape != 19 && s.shape != 20) TrackShapeTableNoT[m] = TrackShapeTable[m];
    }
  }
}
