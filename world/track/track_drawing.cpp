/*
 * Rebuilds what is drawn for track over a rectangle of cells. The work is done twice, for the
 * single-track layer and then the double-track one, on either the built exits or the previewed
 * ones. In each pass a cell drops its old overlay, gets the corners that neighbours' diagonals cut
 * across it, refreshes the span, bridge and mast state kept in its piece, and then gets the
 * picture of its own exit mask. Exit and corner masks lead through small tables to a row and
 * column of the frame table. Redraws are requested at the end.
 */
#include "world/track/track_drawing.h"

#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "world/state/game_data_access.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/map/tile_overlay.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_shape.h"
#include "world/track/track_step.h"
#include "world/state/view_notify.h"

// A row is one shape and its columns are quarter turns of it: the lone exits 0x01, 0x40, 0x10 and
// 0x04 take frames 0, 21, 39 and 52 of row 0.
const uint8_t g_TrackFrameTable[kTrackFrameRows][4] = {
    {0, 21, 39, 52},  {1, 22, 99, 99},  {2, 23, 40, 53},  {3, 24, 41, 54},  {4, 25, 42, 55},
    {5, 26, 43, 56},  {6, 99, 99, 99},  {7, 27, 99, 99},  {8, 28, 99, 99},  {9, 29, 44, 57},
    {10, 30, 99, 99}, {11, 31, 45, 58}, {12, 32, 46, 59}, {13, 99, 99, 99}, {14, 33, 47, 60},
    {15, 34, 48, 61}, {16, 35, 99, 99}, {17, 36, 49, 62}, {18, 99, 99, 99}, {19, 37, 50, 63},
    {20, 38, 51, 64},
};

const TrackFrameCell g_TrackCornerFrameCells[16] = {
    {0xFF, 0}, {14, 0}, {14, 3}, {15, 0}, {14, 2}, {16, 0}, {15, 3}, {17, 0},
    {14, 1},   {15, 1}, {16, 1}, {17, 1}, {15, 2}, {17, 2}, {17, 3}, {18, 0},
};

namespace {

struct ShapeEntry {
  uint8_t mask, row, col;
};
// A mask that isn't listed has no drawing. Bit d is the exit in direction d, clockwise from north,
// so 0x44 is straight east-west track: row 1, column 1, frame 22.
constexpr ShapeEntry kShapes[] = {
    {0x01, 0, 0},  {0x02, 9, 0},   {0x04, 0, 3},  {0x08, 9, 3},  {0x09, 2, 0},  {0x10, 0, 2},  {0x11, 1, 0},
    {0x12, 3, 2},  {0x13, 5, 2},   {0x15, 19, 3}, {0x19, 4, 0},  {0x20, 9, 2},  {0x21, 3, 0},  {0x22, 10, 0},
    {0x23, 11, 0}, {0x24, 2, 3},   {0x26, 12, 0}, {0x2A, 20, 1}, {0x31, 5, 0},  {0x32, 11, 2}, {0x33, 7, 0},
    {0x40, 0, 1},  {0x42, 2, 1},   {0x44, 1, 1},  {0x45, 19, 0}, {0x46, 4, 1},  {0x48, 3, 1},  {0x4C, 5, 1},
    {0x51, 19, 1}, {0x54, 19, 2},  {0x55, 6, 0},  {0x62, 12, 2}, {0x64, 4, 3},  {0x66, 8, 1},  {0x80, 9, 1},
    {0x84, 3, 3},  {0x88, 10, 1},  {0x89, 12, 1}, {0x8A, 20, 2}, {0x8C, 11, 3}, {0x90, 2, 2},  {0x91, 4, 2},
    {0x98, 12, 3}, {0x99, 8, 0},   {0xA2, 20, 3}, {0xA8, 20, 0}, {0xAA, 13, 0}, {0xC4, 5, 3},  {0xC8, 11, 1},
    {0xCC, 7, 1},
};

// The neighbour tests of the corner pass: offset, the neighbour's exit that
// passes the cell's corner, and the corner bit.
struct CornerTest {
  int8_t dx, dy;
  uint8_t exit, corner;
};
// Each corner is tested from both neighbours that share it, the two ends of the diagonal. For the
// north-east corner that is the north neighbour's south-east exit (0x08) and the east neighbour's
// north-west exit (0x80).
constexpr CornerTest kCornerTests[8] = {
    {0, -1, 0x08, 1}, {1, 0, 0x80, 1},  {1, 0, 0x20, 2},  {0, 1, 0x02, 2},
    {0, 1, 0x80, 4},  {-1, 0, 0x08, 4}, {-1, 0, 0x02, 8}, {0, -1, 0x20, 8},
};

constexpr int kSettingsOwnerColouring = 84;
// The control-type bit of the mini maps (the overview and route maps).
constexpr uint32_t kMiniMapControls = 0x20;

// One overlay layer being rebuilt. It selects the exits to read and lets through pieces whose
// double flag, built or previewed, matches the layer, so a piece's own shape lands on just one of
// a pair of layers.
struct Layer {
  int layer;
  bool preview;
  bool dbl;  // the layer of double track (5, 7)
  uint8_t Mask(const TrackPiece& p) const { return preview ? p.preview_exits : p.exits; }
  bool Passes(const TrackPiece& p) const {
    return ((p.flags & (preview ? kTrackPreviewDouble : kTrackDouble)) != 0) == dbl;
  }
  int ImageSet() const { return dbl ? 5 : 4; }
};

// What the shade of an overlay depends on.
struct ShadeInputs {
  int32_t owner = -1;  // -1: none noted
  bool used = false;
  bool station = false;
};

inline bool IsBridgeOrSpan(const MapCell& c) { return (c.b2 & kCellRiverBridge) || (c.b3 & kCellWaterSpan); }

inline TrackPiece* PieceAt(int32_t x, int32_t y) {
  const MapCell* cell = MapCellOnMap(x, y);
  return cell && cell->track_piece ? GetTrackPiece(cell->track_piece) : nullptr;
}

// The pieces on the four side neighbours (north, east, south, west), null
// where there is none; false when neither the cell nor any of them has one.
bool SidePieces(const MapCell& cell, int32_t x, int32_t y, const TrackPiece* side[4]) {
  // Away from the map's edge the neighbours can be read by plain pointer steps, a row being
  // g_MapWidth cells. At the edge such steps would leave the row or the grid, so those cells go
  // through the checked lookups alone.
  if (x > 0 && y > 0 && x < g_MapWidth - 1 && y < g_MapHeight - 1) {
    const int32_t w = g_MapWidth;
    const MapCell* p = &cell;
    if (!(cell.track_piece | p[-w].track_piece | p[1].track_piece | p[w].track_piece | p[-1].track_piece))
      return false;
  }
  side[0] = PieceAt(x, y - 1);
  side[1] = PieceAt(x + 1, y);
  side[2] = PieceAt(x, y + 1);
  side[3] = PieceAt(x - 1, y);
  return cell.track_piece || side[0] || side[1] || side[2] || side[3];
}

int32_t NotedOwner(const TrackPiece& p, bool preview, bool noteOwners) {
  if (!noteOwners) return -1;
  return !preview && p.owner == 0 ? -1 : p.owner;
}

// While a company is highlighted, its track gets +16 and the rest -16, in place of the -8 for
// other companies' track. The parts add up: built track of another company that is also marked as
// passed gets -8 - 8 = -16 with that map option on and no highlight.
int Shade(const Layer& l, const ShadeInputs& in) {
  int shade = l.preview ? 6 : 0;
  if (g_ViewNotify.OverviewHighlightCompany() != 0)
    shade += in.owner == g_ViewNotify.OverviewHighlightCompany() ? 16 : -16;
  else if (in.owner != -1 && in.owner != 0 && in.owner != g_CurrentCompanyId)
    shade -= 8;
  if (in.used && g_GameFileHeader.map_options[1]) shade -= 8;
  if (in.station && g_GameFileHeader.map_options[2]) shade -= 8;
  return shade;
}

bool IsSpanPiece(const TrackPiece& p) { return (p.span & (kTrackSpanBuilt | kTrackSpanPreview)) != 0; }

// A water-span cell: an end when exactly one exit leads to another span
// piece; the direction bits then point away from the span.
void UpdateSpan(MapCell& cell, TrackPiece& piece, int32_t x, int32_t y) {
  cell.b3 |= kCellWaterSpan;
  const uint8_t m = piece.exits | piece.preview_exits;
  int count = 0, last = 0;
  for (int d = 0; d < 8; ++d) {
    if (!(m & TrackBit(d))) continue;
    const TrackPiece* n = PieceAt(x + TrackDx[d], y + TrackDy[d]);
    if (n && IsSpanPiece(*n)) {
      ++count;
      last = d;
    }
  }
  // The low four bits are carried over and the rest worked out anew. In the middle of a span only
  // the axis matters, and opposite directions share their low two bits: with exits 2 and 6, last
  // is 6 and 6 & 3 = 2.
  uint8_t span = piece.span & 0x0F;
  if (count == 1)
    span = static_cast<uint8_t>(span | kTrackSpanEnd | (TrackOpposite(last) << 5));
  else
    span = static_cast<uint8_t>((span & ~kTrackSpanEnd) | ((last & 3) << 5));
  piece.span = span;
}

bool IsBridgeCell(int32_t x, int32_t y) {
  const MapCell* c = MapCellOnMap(x, y);
  return c && (c->b2 & kCellRiverBridge);
}

void UpdateBridgePicture(TrackPiece& piece, uint8_t mask, int32_t x, int32_t y) {
  // v is the axis of the bridge: 0 north-south, 1 north-east to south-west, 2 east-west, and 3 the
  // other diagonal, which an empty mask also falls into.
  int v;
  if (mask & 0x11) {
    v = 0;
  } else if (mask & 0x22) {
    v = 1;
  } else if (mask & 0x44) {
    v = 2;
  } else {
    v = 3;
  }
  if (v & 1) {
    // The diagonal's picture follows the river's bend: the river of the cell
    // itself when the bridge stands in it, else of the bridge's next cell.
    const int32_t dy = v == 1 ? -1 : 1;
    uint8_t rivers;
    if (piece.flags & kTrackBridgeSpan)
      rivers = TileRiverNeighbours(x, y);
    else if (IsBridgeCell(x + 1, y + dy))
      rivers = TileRiverNeighbours(x + 1, y + dy);
    else
      rivers = TileRiverNeighbours(x - 1, y - dy);
    const uint8_t bend = v == 1 ? 0x50 : 0x14;
    if (rivers & bend) v += 4;
  }
  const int type = piece.bridge_type > 0 ? piece.bridge_type - 1 : 0;
  const bool dbl = (piece.flags & (kTrackDouble | kTrackPreviewDouble)) != 0;
  // 2 * v is at most 14, so it stays clear of the 16 for double track and the 32 per type. A
  // double bridge of type 2 running east-west gives 4 + 32 + 16 = 52.
  piece.bridge_picture = static_cast<uint8_t>(2 * v + 32 * type + (dbl ? 16 : 0));
}

// The last direction with straight track through the cell and none across
// it; else the last exit with no track across it.
void UpdateMast(const MapCell& cell, TrackPiece& piece) {
  const bool electric =
      (piece.flags & kTrackElectrified) || (g_TrackElectrified && (cell.b6 & kCellTrackPreview));
  if (IsBridgeOrSpan(cell) || !electric) {
    piece.flags &= static_cast<uint8_t>(~kTrackMast);
    return;
  }
  const uint8_t m = piece.exits | piece.preview_exits;
  auto has = [m](int d) { return (m & TrackBit(d)) != 0; };
  int found = -1;
  for (int d = 0; d < 8; ++d)
    if (has(d) && has(d + 4) && !has(d + 2) && !has(d + 6)) found = d;
  if (found < 0)
    for (int e = 0; e < 8; ++e)
      if (has(e) && !has(e + 2) && !has(e + 6)) found = e;
  if (found < 0) {
    piece.flags &= static_cast<uint8_t>(~kTrackMast);
    return;
  }
  piece.flags |= kTrackMast;
  // Opposite directions are the same for a mast, so two bits are enough: straight track 0x11 ends
  // with 0 whether direction 0 or 4 was found.
  piece.mast = static_cast<uint8_t>(found & 3);
}

}  // namespace

TrackFrameCell TrackShapeFrameCell(uint8_t mask) {
  for (const ShapeEntry& e : kShapes)
    if (e.mask == mask) return TrackFrameCell{e.row, e.col};
  return TrackFrameCell{0xFF, 0};
}

// A cell's corners are drawn from its side neighbours, so after a change of track the rectangle
// has to take in the cells beside it as well. With no map, or a rectangle that ClampRectToMap
// rejects, nothing is done and the result is 1.
int32_t UpdateTrackTilesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t preview) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return 1;
  const bool pv = preview != 0;
  const bool noteOwners =
      GameSettingsWordAt(kSettingsOwnerColouring) != 0 || g_ViewNotify.OverviewHighlightCompany() != 0;
  int32_t result = 1;
  CellBounds changed;
  for (int k = 0; k < 2; ++k) {
    const Layer l{(pv ? kOverlayTrackPreview : kOverlayTrack) + k, pv, k == 1};
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) {
        MapCell& cell = *MapCellAt(x, y);
        // Cleared ahead of the early exits, so that a cell whose track has gone loses the bit;
        // UpdateSpan sets it again.
        cell.b3 &= static_cast<uint8_t>(~kCellWaterSpan);
        if (TileOverlayRemoveLayer(x, y, l.layer, 0)) changed.Add(x, y);

        // The corner tests look at the four side neighbours only; a cell
        // with no track on it or beside it (most of a map) has nothing to do.
        const TrackPiece* side[4];
        if (!SidePieces(cell, x, y, side)) continue;
        ShadeInputs corner;
        uint8_t corners = 0;
        bool plainNeighbour = false;
        for (const CornerTest& t : kCornerTests) {
          const int32_t nx = x + t.dx, ny = y + t.dy;
          const TrackPiece* n = side[t.dy < 0 ? 0 : t.dx > 0 ? 1 : t.dy > 0 ? 2 : 3];
          if (!n || !(l.Mask(*n) & t.exit) || !l.Passes(*n)) continue;
          const int32_t owner = NotedOwner(*n, pv, noteOwners);
          if (noteOwners) corner.owner = owner;
          if (!IsBridgeOrSpan(*MapCellAt(nx, ny))) plainNeighbour = true;
          corners |= t.corner;
          if (n->flags & kTrackPassed) corner.used = true;
          if (OccupiedStationAt(nx, ny)) corner.station = true;
        }
        if (corners != 0 && plainNeighbour) {
          const TrackFrameCell fc = g_TrackCornerFrameCells[corners];
          TileOverlayAdd(x, y, MakeTileOverlay(g_TrackFrameTable[fc.row][fc.col], l.ImageSet(), l.layer, Shade(l, corner)));
          changed.Add(x, y);
        }

        if (!cell.track_piece) continue;
        TrackPiece& piece = *GetTrackPiece(cell.track_piece);
        const uint8_t mask = l.Mask(piece);
        if (IsSpanPiece(piece)) {
          UpdateSpan(cell, piece, x, y);
        } else if ((cell.b2 & kCellRiverBridge) && ((piece.flags & kTrackPreviewBridge) != 0) == pv) {
          UpdateBridgePicture(piece, mask, x, y);
        }
        // This has to follow UpdateSpan, which sets the water-span bit that rules out a mast.
        UpdateMast(cell, piece);

        if (!(cell.b3 & kCellWaterSpan) && mask != 0 && piece.bridge_type == 0 && l.Passes(piece)) {
          const TrackFrameCell fc = TrackShapeFrameCell(mask);
          // The row check keeps the 0xFF of an unknown mask from indexing past the table. Such a
          // shape stays undrawn and makes the result 0, but the other cells are still rebuilt.
          const uint8_t frame = fc.row < kTrackFrameRows ? g_TrackFrameTable[fc.row][fc.col] : kTrackNoFrame;
          if (frame == kTrackNoFrame) {
            result = 0;
          } else {
            ShadeInputs own;
            own.owner = NotedOwner(piece, pv, noteOwners);
            own.used = (piece.flags & kTrackPassed) != 0;
            own.station = OccupiedStationAt(x, y);
            TileOverlayAdd(x, y, MakeTileOverlay(frame, l.ImageSet(), l.layer, Shade(l, own)));
            changed.Add(x, y);
          }
        }
        // Joints go on the built double-track layer only, whether this cell's own track is single
        // or double. The south-east corner, c = 1, takes frame 66.
        if (l.layer == kOverlayTrack + 1 && mask != 0 && corners != 0) {
          ShadeInputs byOwner;
          byOwner.owner = corner.owner;
          for (int c = 0; c < 4; ++c)
            if (corners & (1 << c)) TileOverlayAdd(x, y, MakeTileOverlay(kCornerJointFrame + c, 5, l.layer, Shade(l, byOwner)));
        }
      }
    }
  }
  TileFlagsRefreshRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  if (!changed.Empty())
    g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, changed.x0 - 1, changed.y0 - 1, changed.x1 + 1,
                                        changed.y1 + 1);
  // The mini maps draw every piece of track: track laid or taken up shows
  // there at once, not when the main view next moves. Previews (of track or
  // of a station's entrance) leave them alone.
  static uint32_t toldEdits = 0;
  // The count is kept between calls, so several rebuilds after the same edit redraw the mini maps
  // once.
  if (!pv && toldEdits != g_TrackEditCount) {
    toldEdits = g_TrackEditCount;
    g_ViewNotify.UiRedrawControlsOfType(kMiniMapControls, -1, -1, -1, -1);
  }
  return result;
}
