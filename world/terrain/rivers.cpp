/*
 * Keeps two marks on map cells, the river bit with its flow direction and the ground flag, and
 * derives the overlay pieces drawn for them. A setter changes the mark, refreshes the tile flags
 * and rebuilds the pieces of the cells whose look depends on it. For a river, flows are first
 * chosen around the cell and then carried along the connected river cells, and the rectangle
 * reached that way is what gets rebuilt. Pieces are looked up by a mask of the four sides, so
 * rebuilding them twice from the same marks gives the same picture.
 */
#include "world/terrain/rivers.h"

#include <vector>

#include "platform/core/random.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/map/tile_overlay.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kRiverImages = 2;
constexpr int kGroundFlagImages = 3;

// Sides are numbered from y - 1 through x + 1 and y + 1 to x - 1. Flow directions, mask bits and
// the piece tables all use this order, and the opposite of side k is (k + 2) % 4.
const int8_t kSideDx[4] = {0, 1, 0, -1};
const int8_t kSideDy[4] = {-1, 0, 1, 0};

bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }
// Reads the cell without a bounds test, as HasGroundFlag does, so callers check OnMap first or
// pass clamped coordinates.
bool IsRiver(int32_t x, int32_t y) { return MapCellAt(x, y)->b1 & kCellRiver; }
bool HasGroundFlag(int32_t x, int32_t y) { return MapCellAt(x, y)->b3 & kCellGroundFlag; }

// Bit k for each side whose neighbour is off the map or passes the test.
template <class Test>
int SideMask(int32_t x, int32_t y, Test test) {
  // At cell (0, 0) sides 0 and 3 lie off the map, so the mask is at least 1 + 8 = 9 and a line of
  // pieces runs on over the edge.
  int m = 0;
  for (int k = 0; k < 4; ++k) {
    const int32_t nx = x + kSideDx[k], ny = y + kSideDy[k];
    if (!OnMap(nx, ny) || test(nx, ny)) m |= 1 << k;
  }
  return m;
}

// Ground-flag pieces by side mask: {frame, quarter}. Frame 0 straight, 1
// corner, 2 three-way, 3 four-way, 4 end.
const int8_t kGroundPiece[16][2] = {{4, 2}, {4, 2}, {4, 1}, {1, 0}, {4, 0}, {0, 0}, {1, 3}, {2, 0},
                                    {4, 3}, {1, 1}, {0, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 0}};
// Indexed by a number from 0 to 8. The plain frame is repeated, 0 in four entries here and 2 in
// five below, so it turns up more often than each variant.
const int8_t kStraightVariants[9] = {0, 8, 9, 10, 11, 12, 0, 0, 0};
const int8_t kThreeWayVariants[9] = {2, 13, 14, 2, 13, 14, 2, 2, 2};

// A corner between marked neighbours takes a piece that joins them.
int RefineCorner(int m, int g) {
  // m is the pair of sides the corner joins, g holds the sides with a marked neighbour, and
  // frame[i] belongs to g[i]. For m = 3, a mark on side 0 alone gives frame 6, on side 1 alone
  // frame 7, and on both frame 5.
  struct Row {
    int m, g[3], frame[3];
  };
  static const Row kRows[4] = {{3, {1, 2, 3}, {6, 7, 5}},
                               {6, {2, 4, 6}, {6, 7, 5}},
                               {9, {1, 8, 9}, {7, 6, 5}},
                               {12, {4, 8, 12}, {6, 7, 5}}};
  for (const Row& r : kRows)
    if (r.m == m)
      for (int i = 0; i < 3; ++i)
        if (r.g[i] == g) return r.frame[i];
  // Other combinations, such as no marked neighbour, keep the plain corner.
  return 1;
}

// River pieces by flow and side mask: {piece, quarter}, -1 where there is
// none. Pieces: 0 straight, 1 and 2 bends, 3 and 5 a side stream joining,
// 4 two side streams or a crossing, 6 an end.
struct RiverPiece {
  int8_t piece, quarter;
};
RiverPiece g_RiverPieces[4][16];
bool g_RiverPiecesReady = false;

// Spreads a sparse list over the full table on first use. The entry {1, 10, 0, 1} reads: flow 1
// with sides 1 and 3 joined is the straight piece turned by one quarter.
void BuildRiverPieces() {
  struct Entry {
    int8_t d, m, piece, quarter;
  };
  static const Entry kEntries[] = {
      {0, 0, 6, 2},  {0, 1, 6, 2},  {0, 3, 2, 0},  {0, 5, 0, 2},  {0, 7, 5, 0},  {0, 9, 1, 1},  {0, 11, 4, 1},
      {0, 13, 3, 2}, {0, 15, 4, 1}, {1, 0, 6, 1},  {1, 2, 6, 1},  {1, 3, 1, 0},  {1, 6, 2, 3},  {1, 7, 4, 0},
      {1, 10, 0, 1}, {1, 11, 3, 1}, {1, 14, 5, 3}, {1, 15, 4, 0}, {2, 0, 6, 0},  {2, 4, 6, 0},  {2, 5, 0, 0},
      {2, 6, 1, 3},  {2, 7, 3, 0},  {2, 12, 2, 2}, {2, 13, 5, 2}, {2, 14, 4, 3}, {2, 15, 4, 3}, {3, 0, 6, 3},
      {3, 8, 6, 3},  {3, 9, 2, 1},  {3, 10, 0, 3}, {3, 11, 5, 1}, {3, 12, 1, 2}, {3, 13, 4, 2}, {3, 14, 3, 3},
      {3, 15, 4, 2},
  };
  for (auto& row : g_RiverPieces)
    for (RiverPiece& p : row) p = {-1, 0};
  for (const Entry& e : kEntries) g_RiverPieces[e.d][e.m] = {e.piece, e.quarter};
  g_RiverPiecesReady = true;
}

// Only straights and bends have variants, so other pieces come back unchanged. A number outside 0
// to 5 falls back to the first entry, which is the piece itself.
int RiverVariant(int piece, int r) {
  static const int8_t kStraight[6] = {0, 9, 12, 15, 16, 17};
  static const int8_t kBendA[6] = {1, 10, 13, 1, 10, 13};
  static const int8_t kBendB[6] = {2, 11, 14, 2, 11, 14};
  if (r < 0 || r > 5) r = 0;
  switch (piece) {
    case 0: return kStraight[r];
    case 1: return kBendA[r];
    case 2: return kBendB[r];
    default: return piece;
  }
}

// The same variant of a cell on every load and every peer.
uint32_t PositionSeed(int32_t x, int32_t y) { return 7u * static_cast<uint32_t>(x) + 19u * static_cast<uint32_t>(y); }

// Gathers changed cells into one bounding rectangle, so that an update asks for a single redraw.
// x1 below x0 means empty, and Redraw then does nothing.
struct RedrawRect {
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  void Add(int32_t x, int32_t y) {
    if (x1 < x0) {
      x0 = x1 = x;
      y0 = y1 = y;
      return;
    }
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  void Redraw() const {
    if (x1 >= x0) g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, x0, y0, x1, y1);
  }
};

void GroundFlagPiece(int32_t x, int32_t y, RedrawRect& redraw) {
  // The old piece goes first, and the cell is marked for redraw even when its flag is gone and no
  // new piece follows.
  if (TileOverlayRemoveLayer(x, y, kOverlayGroundFlag, 0)) redraw.Add(x, y);
  if (!HasGroundFlag(x, y)) return;
  const int m = SideMask(x, y, HasGroundFlag);
  int frame = kGroundPiece[m][0];
  // Only corners look at the overlays of their neighbours, which is why UpdateGroundFlagOverlays
  // needs its second pass.
  if (frame == 1) frame = RefineCorner(m, SideMask(x, y, [](int32_t nx, int32_t ny) {
                                         return TileGroundOverlayFlag(nx, ny) != 0;
                                       }));
  const int r = RandomFromSeed(PositionSeed(x, y), 0, 8);
  // No straight variant is numbered 2, so the next test cannot catch a frame just replaced here.
  if (frame == 0) frame = kStraightVariants[r];
  if (frame == 2) frame = kThreeWayVariants[r];
  TileOverlay o = MakeTileOverlay(frame, kGroundFlagImages, kOverlayGroundFlag);
  o.b2 = static_cast<uint8_t>(kGroundPiece[m][1]);
  TileOverlayAdd(x, y, o);
  redraw.Add(x, y);
}

}  // namespace

void SetTileGroundFlag(int32_t x, int32_t y, int32_t on) {
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell || (cell->b3 & kCellGroundFlag) == (on ? kCellGroundFlag : 0)) return;
  cell->b3 = static_cast<uint8_t>(on ? cell->b3 | kCellGroundFlag : cell->b3 & ~kCellGroundFlag);
  TileFlagsRefreshRect(x, y, x, y);
  // The margin is two cells: the change alters the side masks of the direct neighbours, and
  // corners one cell further out read the marks of those neighbours.
  UpdateGroundFlagOverlays(x - 2, y - 2, x + 2, y + 2);
}

void UpdateGroundFlagOverlays(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  RedrawRect redraw;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) GroundFlagPiece(x, y, redraw);
  // The refined corners read the marks their neighbours got in the first pass.
  // Only a cell with the ground flag got a piece there.
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x)
      if (HasGroundFlag(x, y) && TileGroundOverlayFlag(x, y)) GroundFlagPiece(x, y, redraw);
  redraw.Redraw();
}

// With refresh 0 only the mark and the nearby flows change; the caller must then refresh the tile
// flags and the overlays itself.
void SetTileRiver(int32_t x, int32_t y, int32_t on, int32_t refresh) {
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return;
  const bool river = cell->b1 & kCellRiver;
  // A changed mark opens or closes sides of the cells around it, so each river cell in the 3 x 3
  // block checks that its flow still leaves by an open side. A cell just cleared is no river any
  // more and is passed over.
  if (river != (on != 0)) {
    cell->b1 = static_cast<uint8_t>(on ? cell->b1 | kCellRiver : cell->b1 & ~kCellRiver);
    for (int32_t ny = y - 1; ny <= y + 1; ++ny)
      for (int32_t nx = x - 1; nx <= x + 1; ++nx)
        if (OnMap(nx, ny) && IsRiver(nx, ny)) RiverChooseFlow(nx, ny, 0);
  } else if (on) {
    // Setting a river where there is one already turns its flow to the next open side.
    RiverChooseFlow(x, y, 1);
  } else {
    return;
  }
  if (!refresh) return;
  TileFlagsRefreshRect(x, y, x, y);
  int32_t rx0, ry0, rx1, ry1;
  RiverPropagateFlow(x, y, &rx0, &ry0, &rx1, &ry1);
  // One cell more on each side, because the pieces there depend on which of their neighbours are
  // river.
  UpdateRiverOverlays(rx0 - 1, ry0 - 1, rx1 + 1, ry1 + 1);
}

void RiverOpenSides(int32_t x, int32_t y, uint8_t open[4], int32_t* count) {
  int32_t n = 0;
  for (int k = 0; k < 4; ++k) {
    const int32_t nx = x + kSideDx[k], ny = y + kSideDy[k];
    open[k] = !OnMap(nx, ny) || IsRiver(nx, ny) ? 1 : 0;
    n += open[k];
  }
  // A single open side gets its opposite opened too, so that the river can run straight through:
  // side 1 alone becomes 1 and 3, with a count of 2. With none open, side 0 is taken. At least one
  // side is therefore open on return, and RiverChooseFlow relies on that to end its loop.
  if (n == 1) {
    for (int k = 0; k < 4; ++k)
      if (open[k]) {
        open[(k + 2) % 4] = 1;
        break;
      }
    n = 2;
  } else if (n == 0) {
    open[0] = 1;
    n = 1;
  }
  if (count) *count = n;
}

void RiverChooseFlow(int32_t x, int32_t y, int32_t advance) {
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return;
  uint8_t open[4];
  RiverOpenSides(x, y, open, nullptr);
  // The present flow stays if its side is open. Otherwise the search goes up through the sides:
  // with 1 and 3 open, flow 0 becomes 1, and advancing from 1 passes 2 and gives 3.
  int d = RiverFlow(*cell);
  if (advance) d = (d + 1) % 4;
  while (!open[d]) d = (d + 1) % 4;
  RiverSetFlow(*cell, d);
}

// Starts from (x, y), whose own flow stays as it is, and sweeps a growing rectangle until a sweep
// reaches no new river cell. Each cell reached gets its flow settled once, from a neighbour
// reached before it. The outputs bound the cells reached; for a start off the map or without a
// river that is the start alone.
void RiverPropagateFlow(int32_t x, int32_t y, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  int32_t rx0 = x, ry0 = y, rx1 = x, ry1 = y;
  if (g_MapCells && OnMap(x, y)) {
    std::vector<uint8_t> visited(static_cast<size_t>(g_MapWidth) * static_cast<size_t>(g_MapHeight));
    auto seen = [&](int32_t cx, int32_t cy) -> uint8_t& { return visited[cy * g_MapWidth + cx]; };
    seen(x, y) = 1;
    for (bool changed = true; changed;) {
      changed = false;
      // The bounds are fixed for one sweep; cells that widen rx0 to ry1 take effect in the next.
      int32_t sx0 = rx0 - 1, sy0 = ry0 - 1, sx1 = rx1 + 1, sy1 = ry1 + 1;
      ClampRectToMap(&sx0, &sy0, &sx1, &sy1);
      for (int32_t cy = sy0; cy <= sy1; ++cy) {
        for (int32_t cx = sx0; cx <= sx1; ++cx) {
          if (seen(cx, cy)) continue;
          // Marking dry cells spares later sweeps the test, but it means that seen alone does not
          // say reached, so the neighbour search below tests IsRiver as well.
          if (!IsRiver(cx, cy)) {
            seen(cx, cy) = 1;
            continue;
          }
          int k = 0;
          while (k < 4) {
            const int32_t nx = cx + kSideDx[k], ny = cy + kSideDy[k];
            if (OnMap(nx, ny) && seen(nx, ny) && IsRiver(nx, ny)) break;
            ++k;
          }
          if (k == 4) continue;  // tried again once a neighbour is reached
          MapCell& p = *MapCellAt(cx, cy);
          const MapCell& n = *MapCellAt(cx + kSideDx[k], cy + kSideDy[k]);
          // The neighbour on side k flows towards (k + 2) % 4, which is this cell: for k = 0 it
          // lies at y - 1 and flows to side 2.
          if (RiverFlow(n) == (k + 2) % 4) {
            // The neighbour runs into this cell: leave by another open side.
            uint8_t open[4];
            int32_t count;
            RiverOpenSides(cx, cy, open, &count);
            if (count == 1) {
              RiverSetFlow(p, k);
            } else if (count == 2 || RiverFlow(p) == k) {
              for (int step = 1; step < 4; ++step)
                if (open[(k + step) % 4]) {
                  RiverSetFlow(p, (k + step) % 4);
                  break;
                }
            }
          } else {
            // The neighbour flows elsewhere, so this cell runs into it as a stream feeding it.
            RiverSetFlow(p, k);
          }
          seen(cx, cy) = 1;
          if (cx < rx0) rx0 = cx;
          if (cx > rx1) rx1 = cx;
          if (cy < ry0) ry0 = cy;
          if (cy > ry1) ry1 = cy;
          changed = true;
        }
      }
    }
  }
  *x0 = rx0;
  *y0 = ry0;
  *x1 = rx1;
  *y1 = ry1;
}

void UpdateRiverOverlays(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  if (!g_RiverPiecesReady) BuildRiverPieces();
  const int32_t shoreAlternative = TerrainTypePicture[g_TerrainClasses[0].groupStart[0] + 11] & 0xFFFF;
  const int32_t shorePlain = TerrainTypePicture[g_TerrainClasses[0].groupStart[0] + 6] & 0xFFFF;
  RedrawRect redraw;
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      // Removed before the river test, so that a cell which has lost its river loses its piece as
      // well.
      if (TileOverlayRemoveLayer(x, y, kOverlayRiver, 0)) redraw.Add(x, y);
      MapCell& cell = *MapCellAt(x, y);
      if (!(cell.b1 & kCellRiver)) continue;
      const int d = RiverFlow(cell);
      TileOverlay o;
      if (TerrainClassOfType(MapCellTerrain(cell)) == kTerrainWater) {
        // A river mouth: into open water, or onto land downstream. Off the
        // map the river runs on into the sea.
        const int32_t nx = x + kSideDx[d], ny = y + kSideDy[d];
        const bool water = !OnMap(nx, ny) || TerrainClassOfType(MapCellTerrain(*MapCellAt(nx, ny))) == kTerrainWater;
        o = MakeTileOverlay(water ? 7 : 8, kRiverImages, kOverlayRiver);
        // The turn counts against the side order: flow 1 gives 3 quarters and flow 3 gives 1.
        o.b2 = static_cast<uint8_t>((4 - d) % 4);
        // The plain shore piece joins the mouth; its alternative would not.
        for (TileOverlay* t = TileOverlayFirst(x, y); t; t = t->next)
          if (TileOverlayLayerOf(*t) == kOverlayTerrain && TileOverlayFrame(*t) == shoreAlternative) {
            // The entry is overwritten in place, so its turn and its link are put back from this
            // copy; without the link the rest of the cell's overlay list would be lost and the
            // loop would end early.
            const TileOverlay keep = *t;
            *t = MakeTileOverlay(shorePlain, TileOverlayImageSet(keep), kOverlayTerrain, keep.shade);
            t->b2 = keep.b2;
            t->next = keep.next;
          }
      } else {
        const int m = SideMask(x, y, IsRiver);
        RiverPiece p = g_RiverPieces[d][m];
        // A flow may leave by a side with no river behind it, as RiverOpenSides opens the side
        // opposite a lone neighbour. Flow 0 with only side 2 joined (mask 4) has no entry of its
        // own and takes the end piece listed for flow 2.
        if (p.piece < 0) p = g_RiverPieces[(d + 2) % 4][m];
        // A flow no river tool makes (a damaged file) has no piece.
        if (p.piece < 0) continue;
        o = MakeTileOverlay(RiverVariant(p.piece, RandomFromSeed(PositionSeed(x, y), 0, 5)), kRiverImages,
                            kOverlayRiver);
        o.b2 = static_cast<uint8_t>(p.quarter);
      }
      TileOverlayAdd(x, y, o);
      redraw.Add(x, y);
    }
  }
  redraw.Redraw();
}
