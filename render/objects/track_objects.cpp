/*
 * Queues bridge spans, bridge ramps and electric masts of one tile as images with a depth key.
 * Both painters start from the tile's live track piece, draw nothing without one, and take their
 * pictures from the shared image set of the view rotation. A ramp joins a raised and an unraised
 * cell, so PaintBridgeParts looks along the track's exits and leaves the picture to the cell
 * nearer the viewer. Positions are worked out at full scale and reduced to the zoom in Queue.
 */
#include "render/objects/track_objects.h"

#include "engine/images/image_blit.h"
#include "render/draw_list/draw_list.h"
#include "render/overview/overview_map.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/track/track.h"

namespace {

// Each number is the first of four image sets in a row, one per rotation: masts in rotation 2 come
// from set 30.
constexpr int kSharedSpans = 50, kSharedSpanEnds = 54, kSharedBridgeEnds = 39, kSharedMasts = 28;
constexpr uint8_t kRaised = 0x40, kElectrified = 0x08;

// Indexed by direction, which is also the bit number in exits; direction d + 4 is the opposite of
// d, as 2 is (1, 0) and 6 is (-1, 0).
const int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Directions leading away from the viewer, per rotation.
const uint8_t kBackDirections[4] = {0xC3, 0x0F, 0x3C, 0xF0};

const TrackPiece* PieceAt(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= g_MapWidth || y >= g_MapHeight) return nullptr;
  const uint16_t id = MapCellAt(x, y)->track_piece;
  return id && TrackPieceIsLive(id) ? GetTrackPiece(id) : nullptr;
}

ImageList* SharedSet(int base) {
  return g_SharedImages[base + (g_Paint.rotation & 3)].images;
}

void Queue(ImageList* list, uint32_t image, int px, int py, uint8_t shade, int32_t tx, int32_t ty, uint32_t key,
           uint8_t objectKind) {
  // Larger numbers are refused because the cast to a byte would wrap: 256 would draw image 0.
  if (!list || image > 255) return;
  const int s = g_Paint.shift;
  DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, static_cast<uint8_t>(image), DrawAnimationTick,
               g_Paint.offset_x + (px >> s), g_Paint.offset_y + (py >> s), shade, list, 1, static_cast<uint16_t>(tx),
               static_cast<uint16_t>(ty), key, 0, objectKind, 0, kNoTint);
}

const ScreenVertex* TopOf(int32_t x, int32_t y) {
  const int r = g_Paint.rotation;
  return g_RotationVertices[r] ? g_RotationVertices[r] + VertexIndex(x, y, r) : nullptr;
}

// A neighbour the ramp test may look at: on the map, and inside its last
// row and column only when the tile itself lies on the border.
bool NeighbourUsable(int32_t x, int32_t y, int32_t nx, int32_t ny) {
  if (nx < 0 || ny < 0 || nx >= g_MapWidth || ny >= g_MapHeight) return false;
  const bool border = x == 0 || y == 0 || x >= g_MapWidth - 1 || y >= g_MapHeight - 1;
  return !border || (nx < g_MapWidth - 1 && ny < g_MapHeight - 1);
}

// Has no bounds test; NeighbourUsable must have accepted the tile first.
bool IsEndCell(int32_t x, int32_t y) { return (MapCellAt(x, y)->b2 & 0x80) != 0; }

}  // namespace

void PaintBridgeParts(int32_t x, int32_t y) {
  const MapCell* c = MapCellAt(x, y);
  const bool span = (c->b3 & 0x40) != 0, end = (c->b2 & 0x80) != 0;
  if (!span && !end) return;
  const TrackPiece* piece = PieceAt(x, y);
  if (!piece) return;
  const int r = g_Paint.rotation;
  // Bridges of the track-detail cells are dimmed unless they are the local
  // company's and not shown as passed (which the map's option may switch off).
  uint8_t shade = 16;
  if (c->b2 & 0x20) {
    const bool own = g_CurrentCompanyId > 0 && piece->owner == g_CurrentCompanyId;
    const bool passed = (piece->flags & 0x80) && FileHeaderBlock()[kHeaderHighlightPassedTrack];
    if (!own || passed) shade = 8;
  }
  // A span is done here even if the cell is also marked as an end. A span value of 0x70 gives
  // picture 3 of the span-end set.
  if (span) {
    int px, py;
    ProjectPointOnTrackRun(63, 63, &px, &py, 0);
    Queue(SharedSet((piece->span & 0x10) ? kSharedSpanEnds : kSharedSpans), piece->span >> 5, px, py, shade, x, y,
          kDepthKeyBack, kDrawObjectBridgePart);
    return;
  }
  // Of two opposite directions exactly one is a back direction, so of the two cells of a ramp just
  // one has the other behind it.
  const uint8_t back = kBackDirections[r];
  int32_t tx = -1, ty = -1;
  if (!(piece->flags & kRaised)) {
    for (int d = 0; d < 8 && tx < 0; ++d) {
      if (!(piece->exits >> d & 1) || !(back >> d & 1)) continue;
      const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
      if (!NeighbourUsable(x, y, nx, ny) || !IsEndCell(nx, ny)) continue;
      const TrackPiece* other = PieceAt(nx, ny);
      if (other && (other->flags & kRaised)) tx = nx, ty = ny;
    }
    // No raised cell lies behind: a ramp in front is left to its raised cell.
    if (tx < 0) return;
  } else {
    for (int d = 0; d < 8; ++d) {
      if (!(piece->exits >> d & 1) || (back >> d & 1)) continue;
      const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
      if (!NeighbourUsable(x, y, nx, ny) || !IsEndCell(nx, ny)) continue;
      const TrackPiece* other = PieceAt(nx, ny);
      if (other && !(other->flags & kRaised)) return;  // the nearer cell draws it
    }
    tx = x, ty = y;
  }
  // Where the ramp picture stands relative to the target tile, by its
  // orientation and side.
  static const int16_t kPlace[6][4][4] = {
      {{0, 1, 64, -64}, {0, 1, -64, -64}, {0, -1, 64, -64}, {0, -1, -64, -64}},
      {{1, 0, -64, -64}, {-1, 0, 64, -64}, {-1, 0, -64, -64}, {1, 0, 64, -64}},
      {{-1, 0, 64, 0}, {0, 0, 0, -32}, {0, 1, -64, 0}, {-1, 1, 0, 32}},
      {{0, -1, -64, 0}, {1, -1, 0, 32}, {1, 0, 64, 0}, {0, 0, 0, -32}},
      {{0, 0, 0, -32}, {1, 0, -64, 0}, {1, 1, 0, 32}, {0, 1, 64, 0}},
      {{-1, -1, 0, 32}, {0, -1, 64, 0}, {0, 0, 0, -32}, {-1, 0, -64, 0}},
  };
  const TrackPiece* target = PieceAt(tx, ty);
  if (!target) return;
  // A picture of 10 gives o = 1 and n = 10, hence row 3; a picture of 6 gives o = 3 and n = 6,
  // hence row 4.
  const int o = (target->bridge_picture >> 1) & 3, n = target->bridge_picture & 15;
  const int row = o == 0 ? 0 : o == 2 ? 1 : o == 1 ? (n <= 7 ? 2 : 3) : (n <= 7 ? 4 : 5);
  const int16_t* p = kPlace[row][r];
  const int32_t ax = tx + p[0], ay = ty + p[1];
  // A ramp whose picture tile lies off the map has no vertex to stand on.
  if (ax < 0 || ay < 0 || ax >= g_MapWidth || ay >= g_MapHeight) return;
  const ScreenVertex* top = TopOf(ax, ay);
  if (!top) return;
  int px, py;
  TilePointToScreen(top, 63, 63, &px, &py);
  // Added before Queue shifts for the zoom, so the table offsets are in full-scale pixels.
  px += p[2], py += p[3];
  ImageList* list = SharedSet(kSharedBridgeEnds);
  // The two pictures take the back and the front depth key, and both carry the raised cell's
  // coordinates, whichever cell queued them.
  Queue(list, target->bridge_picture, px, py, shade, tx, ty, kDepthKeyBack, kDrawObjectBridgePart);
  Queue(list, target->bridge_picture + 1u, px, py, shade, tx, ty, kDepthKeyFront, kDrawObjectBridgePart);
}

void PaintElectricMasts(int32_t x, int32_t y) {
  const TrackPiece* piece = PieceAt(x, y);
  if (!piece || !(piece->flags & kElectrified)) return;
  const uint32_t m = piece->mast;
  if (m > 3) return;  // a damaged orientation indexes nothing
  const ScreenVertex* top = TopOf(x, y);
  ImageList* list = SharedSet(kSharedMasts);
  if (!top || !list) return;
  int px, py;
  TilePointToScreen(top, 31, 31, &px, &py);
  const int r = g_Paint.rotation;
  // Here the mast comes as a back and a front picture, numbered from 4 up: m = 3 gives 11 and 10.
  // Single masts use 0 to 3.
  if ((piece->exits && (piece->flags & 1)) || (piece->preview_exits && (piece->flags & 2))) {
    Queue(list, 2 * m + 5, px, py, 16, x, y, kDepthKeyBack, kDrawObjectMast);
    Queue(list, 2 * m + 4, px, py, 16, x, y, kDepthKeyFront, kDrawObjectMast);
    return;
  }
  static const bool kBack[4][4] = {
      {true, true, true, false}, {false, false, true, true}, {false, false, false, false}, {false, false, true, false}};
  Queue(list, m, px, py, 16, x, y, kBack[r][m] ? kDepthKeyBack : kDepthKeyFront, kDrawObjectMast);
}
