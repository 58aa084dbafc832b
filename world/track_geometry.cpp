/*
 * Expands one start point per entry side and line into four by quarter turns about the cell
 * centre. The table holds only zeros until TrackGeometryInit runs, so that call must precede any
 * read.
 */
#include "world/track_geometry.h"

int32_t TrackGeometryTable[8][24];

namespace {

// Start points of straight runs by entry side and line.
constexpr int32_t kStartPoints[8][3][2] = {
    {{32, 0}, {44, 0}, {19, 0}},     {{63, 0}, {54, -9}, {72, 9}},  {{63, 32}, {63, 19}, {63, 44}},
    {{63, 63}, {72, 54}, {54, 72}},  {{32, 63}, {44, 63}, {19, 63}}, {{0, 63}, {-9, 54}, {9, 72}},
    {{0, 32}, {0, 19}, {0, 44}},     {{0, 0}, {9, -9}, {-9, 9}},
};

}  // namespace

void TrackGeometryInit() {
  for (int side = 0; side < 8; ++side) {
    for (int line = 0; line < 3; ++line) {
      const int32_t x = kStartPoints[side][line][0];
      const int32_t y = kStartPoints[side][line][1];
      int32_t* w = &TrackGeometryTable[side][8 * line];
      w[0] = x, w[1] = y;
      w[2] = y, w[3] = 64 - x;
      w[4] = 64 - x, w[5] = 64 - y;
      w[6] = 64 - y, w[7] = x;
    }
  }
}
