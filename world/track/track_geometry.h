// Geometry of track pieces inside a cell (0-63 on each axis, x east, y
// south): where a train or its smoke is at a distance along a piece. Lines:
// 0 the centre line of single track, 1 and 2 the two tracks of double track.
#pragma once
#include <cstdint>

// Per entry side 0-7: for lines 0, 1 and 2 the start point of a straight run
// and its three quarter turns in a 64-unit cell, as (x, y) pairs: words 0-7
// line 0, 8-15 line 1, 16-23 line 2.
extern int32_t g_TrackGeometryTable[8][24];

// Fills the table from the start points.
void TrackGeometryInit();

// The tables the queries below read: lengths by side pair and line, and the
// points along every piece at the distances it has. They are made at compile
// time by the plain computations (TrackPieceLengthComputed and
// TrackPositionComputed), which a test checks them against over all inputs.
namespace track_geometry_detail {
constexpr int32_t kStraightPoints = 96;  // distances 0 to 89 and a few past the end
constexpr int32_t kCurveSteps = 91;      // the longest curve
struct CurvePoint {
  int8_t x, y;
  uint8_t turned;  // 1 once the heading is the exit side
};
struct Tables {
  uint8_t length[8][8][3];  // [a][b][line]
  uint8_t curve[8][8][3];   // [a][b][line]: 0 centre, 1 inner, 2 outer curve
  uint8_t curveLength[3];
  int8_t first[8][8];       // [a][b]: 1 when b is the exit listed first for a
  int16_t straight[8][3][kStraightPoints][2];  // [a][line][distance]: x, y
  CurvePoint curvePoint[8][2][3][kCurveSteps];  // [a][first][curve][distance]
};
extern const Tables g_Tables;
constexpr int32_t Line(int32_t line) { return line == 1 || line == 2 ? line : 0; }
}  // namespace track_geometry_detail

// Travel length from side a to side b: 64 straight along an edge direction,
// 90 along a corner direction, 80 round a centre curve, 69 or 91 round the
// inner or outer curve of double track. Sides are taken mod 8 and a line
// other than 1 or 2 as the centre line: both come from a train's saved ring.
inline int32_t GetTrackPieceLength(int32_t a, int32_t b, int32_t line) {
  return track_geometry_detail::g_Tables.length[a & 7][b & 7][track_geometry_detail::Line(line)];
}
int32_t TrackPieceLengthComputed(int32_t a, int32_t b, int32_t line);

// Position in sub-cell units and heading at a distance along the piece. The
// position may lie outside the cell: side lines, and distances before the
// start or past the end, which carry on straight. Inline: every train unit
// and smoke puff asks for it; distances on the piece come from the tables.
void TrackPositionComputed(int32_t a, int32_t b, int32_t distance, int32_t line, int32_t* x, int32_t* y,
                           int32_t* heading);
inline void GetPositionOnTrackPiece(int32_t a, int32_t b, int32_t distance, int32_t line, int32_t* x, int32_t* y,
                                    int32_t* heading) {
  namespace d = track_geometry_detail;
  const d::Tables& t = d::g_Tables;
  a &= 7, b &= 7;
  const int32_t l = d::Line(line);
  if (((a - b) & 7) == 4) {
    if (static_cast<uint32_t>(distance) < static_cast<uint32_t>(d::kStraightPoints)) {
      *x = t.straight[a][l][distance][0];
      *y = t.straight[a][l][distance][1];
      *heading = b;
      return;
    }
  } else {
    const int32_t c = t.curve[a][b][l];
    if (static_cast<uint32_t>(distance) < t.curveLength[c]) {
      const d::CurvePoint& p = t.curvePoint[a][t.first[a][b]][c][distance];
      *x = p.x;
      *y = p.y;
      *heading = p.turned ? b : (a + 4) & 7;
      return;
    }
  }
  TrackPositionComputed(a, b, distance, line, x, y, heading);
}
