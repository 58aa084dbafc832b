/*
 * Holds the track piece geometry to fixed lengths and points, then to the direct computation. The
 * hand-written rows pin what lengths and positions must be; the last test compares the lookup
 * functions with their computed counterparts, so tables and computation cannot drift apart without
 * a failure. A piece is named by its two sides and a line number, and the rows place side 0 at the
 * top middle of the cell with the others following clockwise.
 */
#include "world/track/track_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(TrackGeometry, LengthsByPairAndLine) {
  struct Case {
    int a, b;
    int32_t lines[3];
  } cases[] = {
      {0, 4, {64, 64, 64}}, {6, 2, {64, 64, 64}}, {1, 5, {90, 90, 90}}, {3, 7, {90, 90, 90}},
      {0, 3, {80, 69, 91}}, {0, 5, {80, 91, 69}}, {5, 2, {80, 91, 69}}, {4, 1, {80, 69, 91}},
      {0, 2, {80, 91, 91}},  // no curve: outer on both lines
  };
  for (const Case& c : cases)
    for (int line = 0; line < 3; ++line)
      EXPECT_EQ(GetTrackPieceLength(c.a, c.b, line), c.lines[line]) << c.a << "->" << c.b << " line " << line;
  // A line number a saved ring cannot mean is the centre line.
  EXPECT_EQ(GetTrackPieceLength(0, 3, 3), 80);
}

TEST(TrackGeometry, PositionsAlongPieces) {
  struct Case {
    const char* what;
    int a, b, distance, line;
    int32_t x, y, heading;
  } cases[] = {
      {"centre curve start", 0, 3, 0, 0, 32, 0, 4},
      {"centre curve, last step before the turn", 0, 3, 38, 0, 40, 30, 4},
      {"centre curve, first step after the turn", 0, 3, 39, 0, 41, 31, 3},
      {"centre curve end", 0, 3, 79, 0, 63, 63, 3},
      {"past the end, carried on south-east", 0, 3, 85, 0, 67, 67, 3},
      {"before the start, behind side 0", 0, 3, -3, 0, 32, -3, 4},
      {"from a corner, start", 5, 2, 0, 0, 0, 63, 1},
      {"from a corner, end", 5, 2, 79, 0, 63, 32, 2},
      {"from a corner to an edge", 1, 6, 0, 0, 63, 0, 5},
      {"straight on line 1", 2, 6, 10, 1, 53, 19, 6},
      {"diagonal straight", 1, 5, 45, 0, 31, 31, 5},
      {"straight, distance unlimited", 0, 4, 100, 0, 32, 100, 4},
      {"diagonal straight, last step", 1, 5, 89, 0, 0, 62, 5},
      {"diagonal straight on line 2, past the end", 3, 7, 95, 2, -13, 4, 7},
      {"diagonal straight on line 1, further past the end", 7, 3, 96, 1, 76, 58, 3},
      {"diagonal straight, a step before the start", 5, 1, -1, 0, 0, 63, 1},
      {"diagonal straight on line 1, midway", 3, 7, 57, 1, 31, 13, 7},
      {"diagonal straight on line 2, its length", 7, 3, 90, 2, 54, 72, 3},
      {"inner curve start", 0, 3, 0, 1, 44, 0, 4},
      {"outer curve end", 0, 3, 90, 2, 55, 72, 3},
      {"inner curve from a corner ends on line 2's edge point", 7, 4, 68, 2, 19, 63, 4},
  };
  for (const Case& c : cases) {
    // No row expects these values, so an output left unwritten fails.
    int32_t x = -1000, y = -1000, heading = -1;
    GetPositionOnTrackPiece(c.a, c.b, c.distance, c.line, &x, &y, &heading);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
    EXPECT_EQ(heading, c.heading) << c.what;
  }
}

// The lengths and points are read from tables made once; they must be what
// the computation gives for every side pair (also sides past 7, taken mod 8),
// every line (also lines a saved ring cannot mean) and every distance on and
// off the piece.
TEST(TrackGeometry, TablesMatchTheComputation) {
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold exactly.
  const int32_t far[] = {-100000000, -16777217, -1000000, 1000000, 16777217, 100000000};
  int mismatches = 0;
  for (int32_t a = -1; a < 17; ++a) {
    for (int32_t b = -1; b < 17; ++b) {
      for (int32_t line = -1; line < 5; ++line) {
        if (GetTrackPieceLength(a, b, line) != TrackPieceLengthComputed(a, b, line)) ++mismatches;
        auto check = [&](int32_t distance) {
          // The two sets start out different, so an output that neither function writes counts as
          // a mismatch.
          int32_t x = 0, y = 0, heading = 0, cx = 1, cy = 1, cheading = 1;
          GetPositionOnTrackPiece(a, b, distance, line, &x, &y, &heading);
          TrackPositionComputed(a, b, distance, line, &cx, &cy, &cheading);
          if (x != cx || y != cy || heading != cheading) {
            // Only the first few mismatches are described, since the loops compare over 700000
            // positions; the total is checked at the end.
            if (++mismatches < 10) ADD_FAILURE() << a << "->" << b << " line " << line << " at " << distance;
          }
        };
        for (int32_t distance = -130; distance < 230; ++distance) check(distance);
        for (int32_t distance : far) check(distance);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}
