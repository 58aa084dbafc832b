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

// Sides are taken mod 8 and a line other than 1 or 2 as the centre line:
// both come from a train's saved ring.
inline int32_t Line(int32_t line) { return line == 1 || line == 2 ? line : 0; }

inline bool Straight(int32_t a, int32_t b) { return ((a - b) & 7) == 4; }

const Curve& CurveFor(int32_t a, int32_t b, int32_t line) {
  if (line == 0) return kCentreCurve;
  const int32_t turn = (b - a) & 7;
  // A pair that is no curve reads -1, which is outer on both lines.
  const int32_t table = turn == 3 ? kCurveLine[a][0] : turn == 5 ? kCurveLine[a][1] : -1;
  const int32_t value = line == 1 ? table : 1 - table;
  return value != 0 ? kOuterCurve : kInnerCurve;
}

inline int32_t Trunc(float v) { return SaturateToInt(static_cast<double>(v)); }

// A point on a straight run: distance along it from the start point of the
// side and line, single precision.
inline void StraightPoint(int32_t a, int32_t line, int32_t distance, int32_t* x, int32_t* y) {
  const float d = static_cast<float>(distance);
  *x = Trunc(d * kVx[a] + static_cast<float>(kStartPoints[a][line][0]));
  *y = Trunc(d * kVy[a] + static_cast<float>(kStartPoints[a][line][1]));
}

// Every train unit and smoke puff asks for points on straights many times a
// day: the points at the distances a straight piece has (0 to 89 and a few
// past its end) are made once by the same arithmetic and read back.
constexpr int32_t kStraightTableLength = 96;
struct StraightTable {
  int16_t xy[8][3][kStraightTableLength][2];
  StraightTable() {
    for (int32_t a = 0; a < 8; ++a)
      for (int32_t line = 0; line < 3; ++line)
        for (int32_t d = 0; d < kStraightTableLength; ++d) {
          int32_t x, y;
          StraightPoint(a, line, d, &x, &y);
          xy[a][line][d][0] = static_cast<int16_t>(x);
          xy[a][line][d][1] = static_cast<int16_t>(y);
        }
  }
};
const StraightTable& Straights() {
  static const StraightTable table;
  return table;
}

// The exit listed first for each entry side in the position table; any other
// exit takes the second row.
constexpr int8_t kFirstExit[8] = {3, 6, 5, 6, 1, 2, 3, 2};

}  // namespace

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

int32_t GetTrackPieceLength(int32_t a, int32_t b, int32_t line) {
  a &= 7, b &= 7;
  if (Straight(a, b)) return (a & 1) ? 90 : 64;
  return CurveFor(a, b, Line(line)).length;
}

void GetPositionOnTrackPiece(int32_t a, int32_t b, int32_t distance, int32_t line, int32_t* x, int32_t* y,
                             int32_t* heading) {
  a &= 7, b &= 7;
  line = Line(line);
  if (Straight(a, b)) {
    if (static_cast<uint32_t>(distance) < static_cast<uint32_t>(kStraightTableLength)) {
      const int16_t* p = Straights().xy[a][line][distance];
      *x = p[0];
      *y = p[1];
    } else {
      StraightPoint(a, line, distance, x, y);
    }
    *heading = b;
    return;
  }
  const Curve& c = CurveFor(a, b, line);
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
  const int32_t q = c.steps;
  const int32_t u = distance * q / c.length;
  if (a & 1)
    *heading = q - u > c.turn ? (a + 4) & 7 : b;
  else
    *heading = u <= c.turn ? (a + 4) & 7 : b;
  const int32_t t = c.profile[u], m = c.profile[q - 1 - u];
  const int32_t end = q - 1 - u;       // steps left to the exit
  const int32_t shift = u - (q - 64);  // steps aligned so that the last one lands on 63
  const bool first = b == kFirstExit[a];
  int32_t px, py;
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
  *x = px + ox;
  *y = py + oy;
}
