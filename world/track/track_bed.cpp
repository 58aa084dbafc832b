/*
 * Adjusts the corner heights of map cells so that a route gets level edges and even grades. The
 * levelling calls all end in one helper, which moves only corners that no track holds and fails
 * when two unequal corners are both held. A route step levels edges on the first pass, then
 * averages the heights where its two cells meet. The ends of bridges and water spans are levelled
 * apart from the steps, which refuse river cells.
 */
#include "world/track/track_bed.h"

#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/track/track_shape.h"
#include "world/map/vertex_heights.h"

namespace {

constexpr int32_t kCornerDx[4] = {0, 1, 1, 0};
constexpr int32_t kCornerDy[4] = {0, 0, 1, 1};

inline bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }

inline int32_t H(int32_t x, int32_t y, int32_t k) {
  return g_VertexHeights[MapVertexIndex(x + kCornerDx[k], y + kCornerDy[k])].height;
}
inline void Set(int32_t x, int32_t y, int32_t k, int32_t h) { SetTileCornerHeight(x, y, k, h, 0); }

// s / 2^n rounded down, also for negative sums.
inline int32_t FloorShift(int32_t s, int n) { return s >= 0 ? s >> n : ~((~s) >> n); }

// The track of the cell (when it lies on the map) touches the vertex that is
// its corner k.
bool CellHoldsCorner(int32_t x, int32_t y, int32_t k) {
  if (!OnMap(x, y)) return false;
  const MapCell& cell = *MapCellAt(x, y);
  if (!cell.track_piece) return false;
  const uint8_t mask = (k == 0 || k == 2) ? 0xEE : 0x77;
  return (GetTrackPiece(cell.track_piece)->exits & mask) != 0;
}

// Equal corners succeed even when track holds them. If one is held, the free one takes its height;
// if both are free, both take the mean rounded down, so 5 and 8 become 6, and -3 and 0 become -2.
int32_t Level(int32_t x1, int32_t y1, int32_t a, int32_t x2, int32_t y2, int32_t b, int32_t checkOnly) {
  const int32_t ha = H(x1, y1, a), hb = H(x2, y2, b);
  if (ha == hb) return 1;
  const bool fa = VertexIsTrackFree(x1, y1, a), fb = VertexIsTrackFree(x2, y2, b);
  if (checkOnly) return fa || fb;
  if (fa && fb) {
    const int32_t m = FloorShift(ha + hb, 1);
    Set(x1, y1, a, m);
    Set(x2, y2, b, m);
  } else if (fa) {
    Set(x1, y1, a, hb);
  } else if (fb) {
    Set(x2, y2, b, ha);
  } else {
    return 0;
  }
  return 1;
}

inline bool HasRiver(int32_t x, int32_t y) { return (MapCellAt(x, y)->b1 & kCellRiver) != 0; }

}  // namespace

// Cells off the map hold nothing, so a vertex on the border is judged by the cells that exist.
bool VertexIsTrackFree(int32_t x, int32_t y, int32_t k) {
  const int32_t vx = x + kCornerDx[k], vy = y + kCornerDy[k];
  // The cells of which the vertex is corner 0, 1, 2 and 3.
  return !CellHoldsCorner(vx, vy, 0) && !CellHoldsCorner(vx - 1, vy, 1) && !CellHoldsCorner(vx - 1, vy - 1, 2) &&
         !CellHoldsCorner(vx, vy - 1, 3);
}

int32_t TrackBedLevelCorners(int32_t x, int32_t y, int32_t a, int32_t b, int32_t checkOnly) {
  return Level(x, y, a, x, y, b, checkOnly);
}

int32_t TrackBedLevelCornerPair(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b,
                                int32_t checkOnly) {
  return Level(x1, y1, a, x2, y2, b, checkOnly);
}

int32_t TrackBedShapeDiagonal(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t p, int32_t a, int32_t b,
                              int32_t checkOnly, int32_t firstPass) {
  if (H(x1, y1, a) == H(x1, y1, b) && H(x2, y2, a) == H(x2, y2, b) && H(x1, y1, a) == H(x1, y1, p) &&
      H(x2, y2, a) == H(x1, y1, a))
    return 1;
  const bool free = VertexIsTrackFree(x1, y1, p);
  if (firstPass) {
    if (!TrackBedLevelCorners(x1, y1, a, b, checkOnly)) return 0;
    if (!TrackBedLevelCorners(x2, y2, a, b, checkOnly)) return 0;
  }
  // Corner p becomes the rounded mean of itself and the two diagonals: 4, 7 and 8 give 20 / 3 = 6.
  // A held p stays where it is and the step still succeeds.
  if (free && !checkOnly) Set(x1, y1, p, (H(x1, y1, a) + H(x2, y2, a) + H(x1, y1, p) + 1) / 3);
  return 1;
}

int32_t TrackBedShapeStep(int32_t x, int32_t y, int32_t d, int32_t checkOnly, int32_t firstPass) {
  d &= 7;
  const int32_t x2 = x + TrackDx[d], y2 = y + TrackDy[d];
  // Both cells must be on the map before the river test reads them.
  if (!OnMap(x, y) || !OnMap(x2, y2)) return 0;
  if (HasRiver(x, y) || HasRiver(x2, y2)) return 0;
  if (d & 1) {
    const int32_t e = ((d + 3) / 2) % 4;
    return TrackBedShapeDiagonal(x, y, x2, y2, (e + 3) % 4, (e + 2) % 4, e, checkOnly, firstPass);
  }
  // For d = 2 the shared edge has corners 1 and 2, and the edge behind has 3 and 0. A later
  // failure leaves edges already levelled as they are.
  const int32_t e = d / 2, f = (e + 1) % 4;
  if (firstPass) {
    if (!TrackBedLevelCorners(x, y, e, f, checkOnly)) return 0;
    if (!TrackBedLevelCorners(x, y, (e + 2) % 4, (f + 2) % 4, checkOnly)) return 0;
    if (!TrackBedLevelCorners(x2, y2, e, f, checkOnly)) return 0;
  }
  // The shared edge moves only when both its corners are free, so it stays level: 2 behind, 8 here
  // and 5 ahead give 16 / 3 = 5.
  if (!checkOnly && VertexIsTrackFree(x, y, e) && VertexIsTrackFree(x, y, f)) {
    const int32_t m = (H(x, y, (e + 2) % 4) + H(x, y, e) + H(x2, y2, e) + 1) / 3;
    Set(x, y, e, m);
    Set(x, y, f, m);
  }
  return 1;
}

int32_t TrackBedLevelSpanEnds(int32_t x1, int32_t y1, int32_t d, int32_t x2, int32_t y2) {
  if (!OnMap(x1, y1) || !OnMap(x2, y2)) return 0;
  d &= 7;
  if (d & 1) {
    const int32_t c = ((d + 5) / 2) % 4;
    return TrackBedLevelCornerPair(x1, y1, x2, y2, c, (c + 2) % 4, 0);
  }
  const int32_t e = d / 2, f = (e + 1) % 4;
  const int32_t b0 = (e + 2) % 4, b1 = (e + 3) % 4;
  if (!TrackBedLevelCorners(x1, y1, b0, b1, 0)) return 0;
  if (!TrackBedLevelCorners(x2, y2, e, f, 0)) return 0;
  // All four corners must be free to meet at one height: edges at 4 and 7 give (22 + 2) / 4 = 6.
  // Otherwise each edge is level only in itself and the result is still 1.
  if (VertexIsTrackFree(x1, y1, b0) && VertexIsTrackFree(x1, y1, b1) && VertexIsTrackFree(x2, y2, e) &&
      VertexIsTrackFree(x2, y2, f)) {
    const int32_t m = FloorShift(H(x1, y1, b0) + H(x1, y1, b1) + H(x2, y2, e) + H(x2, y2, f) + 2, 2);
    Set(x1, y1, b0, m);
    Set(x1, y1, b1, m);
    Set(x2, y2, e, m);
    Set(x2, y2, f, m);
  }
  return 1;
}
