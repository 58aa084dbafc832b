/*
 * Draws the borders between terrain classes in a rectangle of cells and turns their edge pieces to
 * the main view. AutoTileTerrainRect strips a cell's terrain overlays, collects the classes around
 * it and passes them to one of two rules, which add overlays or change the type. The types the
 * rules set stay in the cell's own class, so cells visited later still see the same classes. New
 * edge pieces are laid unturned and UpdateOverlayRotation turns them afterwards. The tables of
 * TerrainTablesInit must be filled first.
 */
#include "world/terrain/terrain_autotile.h"

#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory_borders.h"
#include "world/map/tile_overlay.h"
#include "world/state/view_state.h"
#include "world/state/view_notify.h"

namespace {

bool IsEdgeClass(int c) { return c == 9 || c == 10 || c == 11 || c == 17; }

int ClassAt(int32_t x, int32_t y) { return TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y))); }

int32_t Picture(int32_t type) {
  return type >= 0 && type < kTerrainTypeCount ? TerrainTypePicture[type] & 0xFFFF : 0;
}

// The quarter goes into the low two bits of byte 2. Edge pieces pass 0, which
// UpdateOverlayRotation reads as not yet turned.
void AddTransition(int32_t x, int32_t y, int32_t frame, int quarter) {
  TileOverlay o = MakeTileOverlay(frame, 0, kOverlayTerrain);
  o.b2 = static_cast<uint8_t>(quarter & 3);
  TileOverlayAdd(x, y, o);
}

void SetType(MapCell& cell, int32_t type) { MapCellSetTerrain(cell, static_cast<uint16_t>(type)); }

// Clockwise from north, so index k is bit k of the mask for NeighbourRunShape: even bits are
// sides, odd bits corners.
const int8_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int8_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

void EightNeighbourRule(int32_t cx, int32_t cy, int c, int other) {
  uint8_t m = 0;
  for (int k = 0; k < 8; ++k) {
    const int32_t nx = cx + kDx[k], ny = cy + kDy[k];
    if (nx >= 0 && ny >= 0 && nx < g_MapWidth && ny < g_MapHeight && ClassAt(nx, ny) == other)
      m = static_cast<uint8_t>(m | (1 << k));
  }
  const TerrainClass& shore = g_TerrainClasses[0];
  const TerrainClass& oc = g_TerrainClasses[other];
  while (m) {
    int32_t shape, q;
    NeighbourRunShape(&m, &shape, &q);
    if (c == 0 && !IsEdgeClass(other)) {
      if (shape == kRunTwoSides) {
        // Two adjacent sides are drawn inside out: the reserved type stays in class 0 but shows
        // the first picture of the other class, and class 0's own corner piece goes on top. For
        // north and west the run starts at bit 5, q is 2 and the piece gets quarter 3, as in
        // CornerRule when all three cells match.
        SetType(*MapCellAt(cx, cy), shore.plainEnd + other);
        AddTransition(cx, cy, Picture(shore.groupStart[2]), (q + 1) % 4);
      } else {
        AddTransition(cx, cy, Picture(oc.groupStart[2] + shape), shape == kRunOneSide ? (q + 3) % 4 : q);
      }
    } else if (IsEdgeClass(other)) {
      // The quarter is folded into the frame; byte 2 later records the view
      // rotation the frame was made for.
      if (shape <= kRunTwoSides) AddTransition(cx, cy, Picture(oc.groupStart[3] + shape + 3 * q), 0);
    } else {
      // Water meeting shore: the alternative pieces by a position hash, so a
      // coast looks the same on every load.
      const uint32_t hash = (19u * static_cast<uint32_t>(cx) + static_cast<uint32_t>(cy)) * 1103515245u;
      // Cell (0, 1) hashes to a low byte of 109 and takes the alternative, (0, 2) to 218 and does
      // not. Adding 5 skips the five run shapes and reaches pieces 5 to 7 of the group of eight.
      if (shape <= kRunTwoSides && (hash & 0xFF) <= 127) shape += 5;
      AddTransition(cx, cy, Picture(shore.groupStart[3] + shape), q);
    }
  }
}

// Looks only at the three cells sharing the top-left corner: a pair of
// classes with blended types puts the border into the cell's own type once;
// everything else is drawn with overlays.
void CornerRule(int32_t cx, int32_t cy, int other, bool* baseUsed, int* base) {
  auto has = [other](int32_t x, int32_t y) { return x >= 0 && y >= 0 && ClassAt(x, y) == other; };
  int m = (has(cx, cy - 1) ? 1 : 0) | (has(cx - 1, cy - 1) ? 2 : 0) | (has(cx - 1, cy) ? 4 : 0);
  // Indexed by m: 1 north, 2 north-west, 4 west. North and west without the corner between them
  // (5) are two pieces: north is drawn first, then the end of the loop leaves 4 for west.
  static const int8_t kShape[8] = {0, 0, 0, 1, 0, 0, 1, 2};
  static const int8_t kQuarter[8] = {0, 0, 1, 0, 2, 0, 1, 0};
  MapCell& cell = *MapCellAt(cx, cy);
  while (m) {
    int s = kShape[m], q = kQuarter[m];
    const int32_t t = MapCellTerrain(cell);
    const int c2 = TerrainClassOfType(t);
    const TerrainClass& own = g_TerrainClasses[c2];
    const bool blended = t < own.groupStart[0] || t > own.plainEnd;
    const int32_t t0 = own.blendStart[other];
    bool overlay = true;
    if (t0 != 0 && !TileOverlayFirst(cx, cy) && !*baseUsed) {
      *baseUsed = true;
      // Kept before the adjustments below, since an overlay needs the unadjusted shape and
      // quarter.
      base[0] = s;
      base[1] = q;
      base[2] = other;
      // Both classes of a pair show the same three pictures, so for the higher class pieces 0 and
      // 2 swap and a side makes a half-turn. Class 4 with class 3 only to the north turns shape 0,
      // quarter 0 into piece 2, quarter 0; class 3 with class 4 on all three cells turns shape 2,
      // quarter 0 into piece 2, quarter 3.
      const bool flip = s == 2;
      if (flip) s = 0, q += 1;
      if (other < c2) {
        q += 2;
        if (s == 0) q += 2, s = 2;
      }
      if (flip) q += 2, s = 2 - s;
      q %= 4;
      const int32_t type = t0 + s;
      if (!blended) {
        SetType(cell, type);
        cell.b1 = static_cast<uint8_t>((cell.b1 & ~kCellRotationMask) | (q << 4));
        TileOverlayRefreshFlags(cx, cy);
        overlay = false;
      } else if (t == type || ((cell.b1 & kCellRotationMask) >> 4) == q) {
        overlay = false;
      } else {
        s = base[0];
        q = base[1];
      }
    }
    if (overlay) {
      auto draw = [&](int shape, int quarter, int cls) {
        if (shape == 2) {
          // Class 3 against class 4 gets type 97 + 4 = 101, which shows picture 52, the first of
          // class 4, under class 3's own corner piece.
          SetType(cell, own.plainEnd + cls);
          AddTransition(cx, cy, Picture(own.groupStart[2]), (quarter + 3) % 4);
        } else {
          AddTransition(cx, cy, Picture(g_TerrainClasses[cls].groupStart[2] + shape), quarter);
        }
      };
      draw(s, q, other);
      // A border kept in the base is drawn as an overlay too once a second
      // border needs one.
      if (*baseUsed) {
        *baseUsed = false;
        draw(base[0], base[1], base[2]);
      }
    }
    m = m == 5 ? 4 : 0;
  }
}

static_assert(kTerrainClassCount <= 32, "a class is a bit of a 32-bit mask");

// Bit c for each class c among the cell's neighbours on the map.
uint32_t NeighbourClasses(int32_t cx, int32_t cy) {
  // Away from the map edge all eight neighbours exist, so they are read by offset without bounds
  // tests.
  if (cx > 0 && cy > 0 && cx < g_MapWidth - 1 && cy < g_MapHeight - 1) {
    const MapCell* p = MapCellAt(cx, cy);
    const int32_t w = g_MapWidth;
    auto bit = [](const MapCell& n) { return 1u << TerrainClassOfType(MapCellTerrain(n)); };
    return bit(p[-w - 1]) | bit(p[-w]) | bit(p[-w + 1]) | bit(p[-1]) | bit(p[1]) | bit(p[w - 1]) | bit(p[w]) |
           bit(p[w + 1]);
  }
  uint32_t m = 0;
  for (int k = 0; k < 8; ++k) {
    const int32_t nx = cx + kDx[k], ny = cy + kDy[k];
    if (nx >= 0 && ny >= 0 && nx < g_MapWidth && ny < g_MapHeight) m |= 1u << ClassAt(nx, ny);
  }
  return m;
}

int ViewRotation() {
  const int32_t* view = g_ViewNotify.FindGameViewData();
  return view ? view[kViewWordRotation] & 3 : 0;
}

}  // namespace

// A set side pulls in both its corners, so a run has 1, 3, 5 or 7 bits and (n - 1) / 2 gives
// shapes 0 to 3. North alone grows to bits 7, 0 and 1: s is 7, n is 3, which makes one side with
// quarter 1. Only that run is cleared; callers repeat until the mask is 0.
void NeighbourRunShape(uint8_t* mask, int32_t* shape, int32_t* quarter) {
  unsigned m = *mask;
  if (m & 5) m |= 2;
  if (m & 20) m |= 8;
  if (m & 80) m |= 32;
  if (m & 65) m |= 128;
  // Searching from a clear bit keeps a run that crosses from bit 7 to bit 0 in one piece. With
  // bits 0 to 6 set, bit 7 is set too, through bit 0.
  int i = 0;
  while (i < 7 && (m & (1u << i))) ++i;
  if (i == 7 || m == 0) {
    *shape = kRunFullRing;
    *quarter = 0;
    *mask = 0;
    return;
  }
  int s = (i + 1) % 8;
  while (!(m & (1u << s))) s = (s + 1) % 8;
  int n = 0;
  while (n < 8 && (m & (1u << ((s + n) % 8)))) {
    m &= ~(1u << ((s + n) % 8));
    ++n;
  }
  const int pieces = (n - 1) / 2;
  *shape = pieces > kRunThreeSides ? kRunThreeSides : pieces;
  *quarter = (4 - s / 2) % 4;
  *mask = static_cast<uint8_t>(m);
}

// Neighbours outside the rectangle are read but not redrawn, so after a change of class the
// rectangle must also take in the eight cells around the changed one.
void AutoTileTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!g_MapCells) return;
  int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
  if (!ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  for (int32_t cy = y0; cy <= y1; ++cy) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      // A cell of a plain type without overlays has nothing to remove (the
      // usual case over a whole map).
      {
        const MapCell& at = *MapCellAt(cx, cy);
        const int type = MapCellTerrain(at);
        const TerrainClass& own = g_TerrainClasses[TerrainClassOfType(type)];
        if ((g_CellOverlays && g_CellOverlays[&at - g_MapCells]) || type < own.groupStart[0] || type >= own.plainEnd)
          TileOverlayRemoveLayer(cx, cy, kOverlayTerrain, 0);
      }
      const int c = ClassAt(cx, cy);
      if (IsEdgeClass(c)) continue;
      bool baseUsed = false;
      int base[3] = {0, 0, 0};
      // Both rules look only at the eight neighbours and do nothing for a
      // class none of them has: those classes are passed over.
      uint32_t others = NeighbourClasses(cx, cy) & ((1u << kTerrainWater) - 1) & ~(1u << c);
      // The border with class 0 is drawn from the class 0 cell, or from the water cell at a coast,
      // so other cells leave it out.
      if (c != kTerrainWater) others &= ~1u;
      // In ascending class order, as the rules expect.
      for (; others; others &= others - 1) {
        const int other = __builtin_ctz(others);
        if (IsEdgeClass(other) || (c == kTerrainWater && other == 0) || c == 0)
          EightNeighbourRule(cx, cy, c, other);
        else
          CornerRule(cx, cy, other, &baseUsed, base);
      }
    }
  }
  UpdateOverlayRotation(x0, y0, x1, y1);
  TileFlagsRefreshRect(x0 - 1, y0 - 1, x0 + width + 1, y0 + height + 1);
  g_ViewNotify.InvalidateMapRect(x0, y0, x1, y1);
  UpdateTerritoryBorders(x0 - 1, y0 - 1, x0 + width + 1, y0 + height + 1);
}

void UpdateOverlayRotation(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  const int view = ViewRotation();
  for (int32_t cy = y0; cy <= y1; ++cy) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      for (TileOverlay* o = TileOverlayFirst(cx, cy); o; o = o->next) {
        if (TileOverlayLayerOf(*o) != kOverlayTerrain) continue;
        const int frame = TileOverlayFrame(*o);
        for (int e = 0; e < 4; ++e) {
          if (frame < g_TerrainEdgePieceFirst[e] || frame > g_TerrainEdgePieceLast[e]) continue;
          const int f = frame - g_TerrainEdgePieceFirst[e];
          // Offset 1 with stored turn 0 becomes offset 4 in view 1, and 3 is stored. A repeat
          // gives (4 + 3 * (3 + 1)) % 12 = 4 again, and view 2 gives (4 + 3 * (3 + 2)) % 12 = 7.
          const int turned = g_TerrainEdgeRotationTable[e][o->b2 & 3][f / 3][f % 3][view];
          // The overlay is built anew in place, so its link must be carried over or the rest of
          // the cell's list would be lost.
          const TileOverlay keep = *o;
          *o = MakeTileOverlay(turned, TileOverlayImageSet(keep), kOverlayTerrain, keep.shade);
          o->next = keep.next;
          o->b2 = static_cast<uint8_t>((4 - view) % 4);
          break;
        }
      }
    }
  }
}
