/*
 * Takes exits off track pieces and keeps the surrounding cells consistent with what was removed.
 * TrackRemoveExits changes one cell; TrackRemoveRect runs it over a rectangle, then over the ring
 * of cells that pointed into it, and redraws; ClearTile calls TrackRemoveRect cell by cell along a
 * bridge or water span. The reason pointer selects the mode throughout: null removes without
 * tests, while non-null stops at the first objection. A trial really alters the map, so
 * TrackRemoveRect copies the pieces first and writes them back at the end.
 */
#include "world/track/track_removal.h"

#include <vector>

#include "scenario/game_file_header.h"
#include "world/terrain/terrain_tools.h"
#include "sim/trains/train_route.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/buildings/station_networks.h"
#include "world/track/track.h"
#include "world/track/track_drawing.h"
#include "world/track/track_shape.h"

namespace {

constexpr int kUsedTrackOption = 1;  // map option 2
constexpr uint32_t kStationsRegroupedAtOnce = 20;

bool StationStandsAt(int32_t x, int32_t y) {
  for (uint32_t n = 0; Station* s = StationNth(n); ++n)
    if (!s->deleted && s->x == x && s->y == y) return true;
  return false;
}

// Every piece of a rectangle, to put back after a trial.
struct PieceBackup {
  int32_t x0, y0, x1, y1;
  std::vector<uint8_t> had;
  std::vector<TrackPiece> pieces;

  // The corners must already lie on the map. Cells are stored row by row, and Restore has to walk
  // them in the same order to match.
  PieceBackup(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) {
        const MapCell& cell = *MapCellAt(x, y);
        had.push_back(cell.track_piece != 0);
        pieces.push_back(cell.track_piece ? *GetTrackPiece(cell.track_piece) : TrackPiece{});
      }
    }
  }

  void Restore() const {
    size_t i = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x, ++i) {
        // The index advances in the loop header, so skipped cells still consume their slot.
        if (!had[i]) continue;
        MapCell& cell = *MapCellAt(x, y);
        const TrackPiece& saved = pieces[i];
        // A piece that survived is overwritten in place; one that was freed gets a new pool entry,
        // whose id may differ from the old one.
        if (cell.track_piece) {
          *GetTrackPiece(cell.track_piece) = saved;
        } else {
          const uint32_t id = PoolAlloc(g_TrackPiecePool, &saved);
          if (id == 0) continue;  // the pool cannot grow: nothing more to do
          cell.track_piece = static_cast<uint16_t>(id);
        }
        if (saved.exits) cell.b2 |= kCellTrack;
        if (saved.bridge_type)
          cell.b2 |= kCellRiverBridge;
        else
          cell.b2 &= static_cast<uint8_t>(~kCellRiverBridge);
      }
    }
  }
};

// Never true with a null reason, so a real run goes through every cell.
inline bool Stop(const int32_t* reason) { return reason && *reason != 0; }

inline bool Inside(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }

// The half-tracks of the cells around the bounds that point into them.
void RemoveHalfTracks(const CellBounds& b, int32_t company, int32_t* reason) {
  for (int32_t x = b.x0 - 1; x <= b.x1 + 1 && !Stop(reason); ++x) {
    if (x < 0 || x >= g_MapWidth) continue;
    // The masks name only exits that land inside the bounds. With columns 5 to 7, the row above
    // gets 0x08 (south-east) at x = 4, 0x18 at x = 5, 0x38 at x = 6, 0x30 at x = 7 and 0x20
    // (south-west) at x = 8.
    const bool over = x >= b.x0 && x <= b.x1, before = x < b.x1, after = x > b.x0;
    if (b.y0 - 1 >= 0) {
      const uint8_t m = static_cast<uint8_t>((over ? 0x10 : 0) | (before ? 0x08 : 0) | (after ? 0x20 : 0));
      TrackRemoveExits(x, b.y0 - 1, m, company, reason);
      if (Stop(reason)) return;
    }
    if (b.y1 + 1 < g_MapHeight) {
      const uint8_t m = static_cast<uint8_t>((over ? 0x01 : 0) | (before ? 0x02 : 0) | (after ? 0x80 : 0));
      TrackRemoveExits(x, b.y1 + 1, m, company, reason);
    }
  }
  // The side columns span only the rows of the bounds, because the two loops above already covered
  // the corners.
  for (int32_t y = b.y0; y <= b.y1 && !Stop(reason); ++y) {
    const bool before = y < b.y1, after = y > b.y0;
    if (b.x0 - 1 >= 0) {
      TrackRemoveExits(b.x0 - 1, y, static_cast<uint8_t>(0x04 | (before ? 0x08 : 0) | (after ? 0x02 : 0)), company,
                       reason);
      if (Stop(reason)) return;
    }
    if (b.x1 + 1 < g_MapWidth)
      TrackRemoveExits(b.x1 + 1, y, static_cast<uint8_t>(0x40 | (before ? 0x20 : 0) | (after ? 0x80 : 0)), company,
                       reason);
  }
}

}  // namespace

int32_t TrackRemoveExits(int32_t x, int32_t y, uint8_t mask, int32_t company, int32_t* reason) {
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell || !(cell->b2 & kCellTrack) || !cell->track_piece) return 0;
  const TrackPiece& piece = *GetTrackPiece(cell->track_piece);
  if (!(piece.exits & mask)) return 0;
  const uint8_t remaining = static_cast<uint8_t>(piece.exits & ~mask);
  // A real run tests neither trains, stations nor owner; a caller that cares must run a trial
  // first.
  if (!reason) {
    SetTrackDirections(cell, remaining, piece.owner, 1);
    return 1;
  }
  if (TrackHasTrain(cell)) {
    *reason = kRemoveTrain;
    return 0;
  }
  // In the map editor with this option set, a station blocks only the removal of the cell's last
  // exits.
  const bool stationsYield = g_MapEditorFlag && remaining != 0 && g_GameFileHeader.map_options[kUsedTrackOption];
  if (!stationsYield && StationStandsAt(x, y)) {
    *reason = kRemoveStation;
    return 0;
  }
  if (!g_GameState.free_edit && piece.owner != company) {
    *reason = kRemoveForeignTrack;
    return 0;
  }
  // The exits come off in a trial too; TrackRemoveRect's backup is what brings them back.
  SetTrackDirections(cell, remaining, piece.owner, 0);
  return 1;
}

void TrackRemoveRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t company, int32_t* reason) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  // A trial puts every piece back, also over the whole map; the removed value
  // it ran up is not the caller's either.
  const int32_t removedValue = g_RemovedTrackValue;
  // The backup is one cell wider than the request, since half-tracks in that ring are changed as
  // well.
  int32_t bx0 = x0 - 1, by0 = y0 - 1, bx1 = x1 + 1, by1 = y1 + 1;
  ClampRectToMap(&bx0, &by0, &bx1, &by1);
  std::vector<PieceBackup> backup;
  if (reason) backup.emplace_back(bx0, by0, bx1, by1);

  CellBounds removed;
  for (int32_t y = y0; y <= y1 && !Stop(reason); ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      if (TrackRemoveExits(x, y, 0xFF, company, reason)) removed.Add(x, y);
      if (Stop(reason)) break;
    }
  }
  // Nothing was altered, so there is nothing to restore, even if a reason was set on the first
  // cell.
  if (removed.Empty()) return;

  if (!Stop(reason)) RemoveHalfTracks(removed, company, reason);
  if (!Stop(reason)) {
    const int32_t drawn = UpdateTrackTilesInRect(removed.x0 - 1, removed.y0 - 1, removed.x1 + 1, removed.y1 + 1, 0);
    if (!drawn && !g_FloodFillLetPass) {
      if (reason) *reason = kRemoveUndrawable;
    } else if (!reason && !g_FloodFillDeferNetworks) {
      // With 19 stations the networks are regrouped here; from 20 on only a request is left. Train
      // routes are checked either way.
      if (PoolUsedCount(g_StationPool) < kStationsRegroupedAtOnce)
        UpdateStationNetworks();
      else
        g_StationNetworksUpdateRequest = 1;
      TrainsValidateAllRoutes();
    }
  }
  if (reason) {
    // Pieces go back before the redraw, which would otherwise draw the trial's state.
    backup.front().Restore();
    g_RemovedTrackValue = removedValue;
    UpdateTrackTilesInRect(removed.x0 - 1, removed.y0 - 1, removed.x1 + 1, removed.y1 + 1, 0);
  }
}

void ClearTile(int32_t x, int32_t y, int32_t company, int32_t* reason) {
  const MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return;
  // Copied before any removal, because removing a neighbour also strips this cell's exits towards
  // it.
  const uint8_t exits = cell->track_piece ? GetTrackPiece(cell->track_piece)->exits : 0;
  if (cell->b3 & kCellWaterSpan) {
    for (int32_t d = 0; d < 8; ++d) {
      if (!(exits & TrackBit(d))) continue;
      for (int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
           Inside(nx, ny) && (MapCellAt(nx, ny)->b3 & kCellWaterSpan); nx += TrackDx[d], ny += TrackDy[d]) {
        TrackRemoveRect(nx, ny, nx, ny, company, reason);
        if (Stop(reason)) return;
      }
    }
  } else if (cell->b2 & kCellRiverBridge) {
    auto isBridge = [](int32_t bx, int32_t by) { return Inside(bx, by) && (MapCellAt(bx, by)->b2 & kCellRiverBridge); };
    for (int32_t d = 0; d < 8; ++d) {
      const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
      if (!(exits & TrackBit(d)) || !isBridge(nx, ny)) continue;
      // The far partner: two steps on, else the cell behind.
      int32_t fx = nx + TrackDx[d], fy = ny + TrackDy[d];
      // A bridge from x = 10 going east has its near partner at 11. If 12 is also bridge, the cell
      // is an end and 12 is the far one; otherwise it may be the middle, and 9 is tried.
      if (!isBridge(fx, fy)) {
        fx = x - TrackDx[d];
        fy = y - TrackDy[d];
      }
      // Settled before the near partner is removed, as that removal also alters the cells around
      // it.
      const bool far = isBridge(fx, fy);
      TrackRemoveRect(nx, ny, nx, ny, company, reason);
      if (Stop(reason)) return;
      if (far) TrackRemoveRect(fx, fy, fx, fy, company, reason);
      if (Stop(reason)) return;
      break;
    }
  }
  // The cell itself goes last, and is the only one removed when it has no span.
  TrackRemoveRect(x, y, x, y, company, reason);
}
