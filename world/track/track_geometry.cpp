#include "world/track/track_geometry.h"

#include "platform/core/strutil.h"

int32_t g_TrackGeometryTable[8][24];

namespace {

// Start points of straight runs by entry side and line.
constexpr int32_t kStartPoints[8][3][2] = {
    {{32, 0}, {44, 0}, {19, 0}},     {{63, 0}, {54, -9}, {72, 9}},  {{63, 32}, {63, 19}, {63, 44}},
    {{63, 63}, {72, 54}, {54, 72}},  {{32, 63}, {44, 63}, {19, 63}}, {{0, 63}, {-9, 54}, {9, 72}},
    {{0, 32}, {0, 19}, {0, 44}},     {{0, 0}, {9, -9}, {-9, 9}},
};

// Unit vector from side a into the cell and on to the opposite side.
constexpr float kDiag = 0.70710677f;
constexpr float kVx[8] = {0, -kDiag, -1, -kDiag, 0, kDiag, 1, kDiag};
constexpr float kVy[8] = {1, kDiag, 0, -kDiag, -1, -kDiag, 0, kDiag};

// For a curve from a to a + 3 and to a + 5: 1 when line 1 takes the outer
// curve, 0 when it takes the inner one (line 2 the other).
constexpr int8_t kCurveLine[8][2] = {{0, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1}};

constexpr uint8_t kCentre[64] = {32, 32, 32, 32, 32, 33, 33, 33, 33, 33, 33, 33, 34, 34, 34, 34, 35, 35, 35, 36, 36, 36,
                                 37, 37, 38, 38, 38, 39, 39, 40, 40, 41, 41, 42, 42, 42, 43, 43, 44, 44, 45, 46, 46, 47,
                                 48, 48, 49, 50, 50, 51, 52, 52, 53, 54, 55, 55, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr uint8_t kInner[56] = {44, 44, 44, 44, 45, 45, 45, 45, 45, 45, 45, 46, 46, 46, 46, 46, 46, 47, 47,
                                47, 47, 48, 48, 48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 54, 54, 55, 55, 56,
                                57, 57, 58, 59, 60, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
constexpr uint8_t kOuter[73] = {19, 19, 20, 20, 20, 20, 20, 20, 20, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22,
                                22, 22, 23, 23, 23, 23, 23, 24, 24, 24, 24, 25, 25, 25, 26, 26, 27, 27, 28,
                                28, 29, 29, 30, 30, 31, 31, 32, 32, 33, 34, 34, 35, 36, 37, 37, 38, 39, 40,
                                40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};

struct Curve {
  int32_t length;  // P
  int32_t steps;   // Q
  int32_t turn;    // R
  const uint8_t* profile;
};
constexpr Curve kCentreCurve = {80, 64, 30, kCentre};
constexpr Curve kInnerCurve = {69, 56, 25, kInner};
constexpr Curve kOuterCurve = {91, 73, 35, kOuter};

constexpr Curve kCurves[3] = {kCentreCurve, kInnerCurve, kOuterCurve};

using track_geometry_detail::Line;

constexpr bool Straight(int32_t a, int32_t b) { return ((a - b) & 7) == 4; }

// 0 the centre curve, 1 the inner, 2 the outer.
constexpr int32_t CurveIndex(int32_t a, int32_t b, int32_t line) {
  if (line == 0) return 0;
  const int32_t turn = (b - a) & 7;
  // A pair that is no curve reads -1, which is outer on both lines.
  const int32_t table = turn == 3 ? kCurveLine[a][0] : turn == 5 ? kCurveLine[a][1] : -1;
  const int32_t value = line == 1 ? table : 1 - table;
  return value != 0 ? 2 : 1;
}

constexpr int32_t Trunc(float v) { return SaturateToInt(static_cast<double>(v)); }

// A point on a straight run: distance along it from the start point of the
// side and line, single precision.
constexpr void StraightPoint(int32_t a, int32_t line, int32_t distance, int32_t* x, int32_t* y) {
  const float d = static_cast<float>(distance);
  *x = Trunc(d * kVx[a] + static_cast<float>(kStartPoints[a][line][0]));
  *y = Trunc(d * kVy[a] + static_cast<float>(kStartPoints[a][line][1]));
}

// The exit listed first for each entry side in the position table; any other
// exit takes the second row.
constexpr int8_t kFirstExit[8] = {3, 6, 5, 6, 1, 2, 3, 2};

struct CurveStep {
  int32_t x, y;
  bool turned;  // the heading is the exit side
};

// The point of a curve from side a at a distance 0 to its length - 1; first
// when the exit is the one listed first for a.
constexpr CurveStep CurvePointAt(int32_t a, bool first, const Curve& c, int32_t distance) {
  const int32_t q = c.steps;
  const int32_t u = distance * q / c.length;
  const bool turned = (a & 1) ? !(q - u > c.turn) : !(u <= c.turn);
  const int32_t t = c.profile[u], m = c.profile[q - 1 - u];
  const int32_t end = q - 1 - u;       // steps left to the exit
  const int32_t shift = u - (q - 64);  // steps aligned so that the last one lands on 63
  int32_t px = 0, py = 0;
  switch (a) {
    case 0: px = first ? t : 63 - t; py = u; break;
    case 1: px = first ? end : m; py = first ? 63 - m : shift; break;
    case 2: px = 63 - u; py = first ? t : 63 - t; break;
    case 3: px = first ? end : m; py = first ? m : end; break;
    case 4: px = first ? t : 63 - t; py = 63 - u; break;
    case 5: px = first ? shift : 63 - m; py = first ? m : end; break;
    case 6: px = u; py = first ? t : 63 - t; break;
    default: px = first ? shift : 63 - m; py = first ? 63 - m : shift; break;
  }
  return {px, py, turned};
}

constexpr int32_t LengthOf(int32_t a, int32_t b, int32_t line) {
  a &= 7, b &= 7;
  if (Straight(a, b)) return (a & 1) ? 90 : 64;
  return kCurves[CurveIndex(a, b, Line(line))].length;
}

constexpr track_geometry_detail::Tables MakeTables() {
  track_geometry_detail::Tables t{};
  for (int32_t c = 0; c < 3; ++c) t.curveLength[c] = static_cast<uint8_t>(kCurves[c].length);
  for (int32_t a = 0; a < 8; ++a) {
    for (int32_t b = 0; b < 8; ++b) {
      t.first[a][b] = b == kFirstExit[a] ? 1 : 0;
      for (int32_t line = 0; line < 3; ++line) {
        t.length[a][b][line] = static_cast<uint8_t>(LengthOf(a, b, line));
        t.curve[a][b][line] = static_cast<uint8_t>(Straight(a, b) ? 0 : CurveIndex(a, b, line));
      }
    }
    for (int32_t line = 0; line < 3; ++line) {
      for (int32_t d = 0; d < track_geometry_detail::kStraightPoints; ++d) {
        int32_t x = 0, y = 0;
        StraightPoint(a, line, d, &x, &y);
        t.straight[a][line][d][0] = static_cast<int16_t>(x);
        t.straight[a][line][d][1] = static_cast<int16_t>(y);
      }
    }
    for (int32_t first = 0; first < 2; ++first) {
      for (int32_t c = 0; c < 3; ++c) {
        for (int32_t d = 0; d < kCurves[c].length; ++d) {
          const CurveStep p = CurvePointAt(a, first != 0, kCurves[c], d);
          t.curvePoint[a][first][c][d] = {static_cast<int8_t>(p.x), static_cast<int8_t>(p.y),
                                          static_cast<uint8_t>(p.turned ? 1 : 0)};
        }
      }
    }
  }
  return t;
}

// Made by the compiler: the tables are filled before any code runs.
constexpr track_geometry_detail::Tables kTables = MakeTables();

}  // namespace

const track_geometry_detail::Tables track_geometry_detail::g_Tables = kTables;

void TrackGeometryInit() {
  for (int side = 0; side < 8; ++side) {
    for (int line = 0; line < 3; ++line) {
      const int32_t x = kStartPoints[side][line][0];
      const int32_t y = kStartPoints[side][line][1];
      int32_t* w = &g_TrackGeometryTable[side][8 * line];
      w[0] = x, w[1] = y;
      w[2] = y, w[3] = 64 - x;
      w[4] = 64 - x, w[5] = 64 - y;
      w[6] = 64 - y, w[7] = x;
    }
  }
}

int32_t TrackPieceLengthComputed(int32_t a, int32_t b, int32_t line) { return LengthOf(a, b, line); }

void TrackPositionComputed(int32_t a, int32_t b, int32_t distance, int32_t line, int32_t* x, int32_t* y,
                           int32_t* heading) {
  a &= 7, b &= 7;
  line = Line(line);
  if (Straight(a, b)) {
    StraightPoint(a, line, distance, x, y);
    *heading = b;
    return;
  }
  const Curve& c = kCurves[CurveIndex(a, b, line)];
  int32_t ox = 0, oy = 0;
  if (distance > c.length - 1) {
    const float e = static_cast<float>(distance - (c.length - 1));
    const int32_t out = (b + 4) & 7;
    ox = Trunc(e * kVx[out]), oy = Trunc(e * kVy[out]);
    distance = c.length - 1;
  } else if (distance < 0) {
    const float e = static_cast<float>(distance);
    ox = Trunc(e * kVx[a]), oy = Trunc(e * kVy[a]);
    distance = 0;
  }
  const CurveStep p = CurvePointAt(a, b == kFirstExit[a], c, distance);
  *heading = p.turned ? b : (a + 4) & 7;
  *x = p.x + ox;
  *y = p.y + oy;
}
