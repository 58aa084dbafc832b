/*
 * Checks two tables that their init functions fill: the track start points by side and line, and
 * the points and touched sides of the ground feature slots. Both hold a point as four x, y pairs,
 * one for each quarter turn, and each test runs the init before it reads its table.
 */
#include <gtest/gtest.h>

#include "render/ground_features.h"
#include "world/track/track_geometry.h"

namespace {

TEST(TrackGeometry, EveryStartPointTurnsFourTimesInItsRow) {
  TrackGeometryInit();
  struct Case {
    int side, line;
    // A quarter turn takes (x, y) to (y, 64 - x), so (44, 0) is followed by (0, 20), (20, 64) and
    // (64, 44).
    int32_t words[8];
  };
  const Case cases[] = {
      {0, 0, {32, 0, 0, 32, 32, 64, 64, 32}},
      {0, 1, {44, 0, 0, 20, 20, 64, 64, 44}},
      {1, 1, {54, -9, -9, 10, 10, 73, 73, 54}},
      {3, 2, {54, 72, 72, 10, 10, -8, -8, 54}},
      {7, 0, {0, 0, 0, 64, 64, 64, 64, 0}},
      {6, 2, {0, 44, 44, 64, 64, 20, 20, 0}},
  };
  for (const Case& c : cases)
    for (int w = 0; w < 8; ++w)
      EXPECT_EQ(g_TrackGeometryTable[c.side][8 * c.line + w], c.words[w]) << c.side << "/" << c.line << "/" << w;
}

TEST(GroundFeatureSlots, PointsTurnAndSidesFollowThePoint) {
  GroundFeatureSlotsInit();
  struct Case {
    int slot;
    float point[8];
    // One bit for each direction, clockwise from north at 0x01, so east, south and the corner
    // between them are 0x04 | 0x08 | 0x10 = 0x1C.
    uint32_t sides;
  };
  const Case cases[] = {
      {0, {34, 34, 34, 30, 30, 30, 30, 34}, 0x00},  // the centre touches no side
      {1, {24, 6, 6, 40, 40, 58, 58, 24}, 0x01},    // north
      {4, {55, 57, 57, 9, 9, 7, 7, 55}, 0x1C},      // east, south and their corner
      {5, {58, 6, 6, 6, 6, 58, 58, 58}, 0x07},      // north, east and their corner
      {2, {10, 52, 52, 54, 54, 12, 12, 10}, 0x70},  // south, west and their corner
      {12, {17, 9, 9, 47, 47, 55, 55, 17}, 0xC1},   // west, north and their corner
      {11, {49, 26, 26, 15, 15, 38, 38, 49}, 0x04}, // east only
  };
  for (const Case& c : cases) {
    for (int w = 0; w < 8; ++w) EXPECT_EQ(GroundFeatureSlots[c.slot].point[w], c.point[w]) << c.slot << "/" << w;
    EXPECT_EQ(GroundFeatureSlots[c.slot].sides, c.sides) << c.slot;
  }
}

}  // namespace
