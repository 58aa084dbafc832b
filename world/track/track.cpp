#include "world/track/track.h"

#include "economy/company.h"
#include "sim/trains/train.h"
#include "sim/trains/train_path.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/map/tile_overlay.h"
#include "world/track/track_build.h"
#include "world/track/track_shape.h"
#include "world/track/track_step.h"

int32_t g_RemovedTrackValue = 0;
uint32_t g_TrackEditCount = 0;

namespace {

inline TrackPiece* PieceOf(const MapCell* cell) { return GetTrackPiece(cell->track_piece); }

// Counters live in packed records: read, add in unsigned, write back.
template <class T>
inline T Plus(T counter, int32_t delta) {
  return static_cast<T>(counter + static_cast<uint32_t>(delta));
}

inline uint8_t WithBit(uint8_t value, uint8_t bit, bool on) {
  return static_cast<uint8_t>(on ? value | bit : value & ~bit);
}

// Moves a counted piece in or out of the counters: `all` goes to every level
// (game, territory, owner, owner in the territory), the kinds to the game and
// the owner. An owner that no longer exists keeps nothing.
void CountPiece(const TrackPiece& piece, const MapCell& cell, int32_t all, int32_t single, int32_t dbl,
                int32_t electric) {
  if (!(piece.counted & kTrackCounted)) return;
  GameState& g = g_GameState;
  g.track_cells = Plus(g.track_cells, all);
  g.single_track_cells = Plus(g.single_track_cells, single);
  g.double_track_cells = Plus(g.double_track_cells, dbl);
  g.electric_track_cells = Plus(g.electric_track_cells, electric);
  const uint32_t t = cell.territory;
  if (all != 0 && TerritoryIsLive(t)) GetTerritory(t)->track_cells = Plus(GetTerritory(t)->track_cells, all);
  if (!CompanyIsLive(piece.owner)) return;
  Company& c = *GetCompany(piece.owner);
  c.track_cells = Plus(c.track_cells, all);
  c.single_track_cells = Plus(c.single_track_cells, single);
  c.double_track_cells = Plus(c.double_track_cells, dbl);
  c.electrified_cells = Plus(c.electrified_cells, electric);
  if (all != 0 && t < sizeof c.territories / sizeof c.territories[0])
    c.territories[t].track_cells = Plus(c.territories[t].track_cells, all);
}

// Sets or clears the double-track flag and moves a counted piece between the
// single- and double-track counts.
void SwitchDouble(TrackPiece& piece, const MapCell& cell, bool on) {
  if (((piece.flags & kTrackDouble) != 0) == on) return;
  const int32_t step = on ? 1 : -1;
  CountPiece(piece, cell, 0, -step, step, 0);
  piece.flags = WithBit(piece.flags, kTrackDouble, on);
}

void DeletePieceOf(MapCell* cell) {
  DeleteTrackPiece(cell->track_piece);
  cell->track_piece = 0;
  cell->b2 &= static_cast<uint8_t>(~kCellRiverBridge);
  cell->b3 &= static_cast<uint8_t>(~kCellWaterSpan);
}

// The bridge of the build on the piece: its type, whether it belongs to the
// preview, and whether the river runs through the cell.
void SetBridge(TrackPiece& piece, int32_t bridgeKind, bool preview) {
  piece.bridge_type = static_cast<uint8_t>(g_TrackBridgeType);
  piece.flags = WithBit(piece.flags, kTrackPreviewBridge, preview);
  piece.flags = WithBit(piece.flags, kTrackBridgeSpan, TrackBridgeKindIsSpan(bridgeKind));
}

// Stores a new piece in the cell, with the cell's river-bridge flag when it
// has a bridge; false when the pool is full.
bool NewPiece(MapCell* cell, const TrackPiece& fresh, int32_t bridgeKind) {
  const uint32_t id = PoolAlloc(g_TrackPiecePool, &fresh);
  if (id == 0) return false;
  cell->track_piece = static_cast<uint16_t>(id);
  if (bridgeKind != 0) cell->b2 |= kCellRiverBridge;
  return true;
}

}  // namespace

void CreateTrackPiece(MapCell* cell, uint8_t exits, int32_t bridgeKind, int32_t waterStage, int32_t company,
                      int32_t count) {
  ++g_TrackEditCount;
  const bool electric = g_TrackElectrified != 0;
  TrackPiece* piece = PieceOf(cell);
  if (!piece) {
    TrackPiece fresh{};
    fresh.exits = exits;
    fresh.owner = static_cast<uint8_t>(company);
    fresh.flags = WithBit(0, kTrackElectrified, electric);
    fresh.span = WithBit(0, kTrackSpanBuilt, waterStage != 0);
    fresh.counted = WithBit(0, kTrackCounted, count && company != 0);
    if (bridgeKind != 0) SetBridge(fresh, bridgeKind, false);
    if (!NewPiece(cell, fresh, bridgeKind)) return;  // no piece, nothing counted
    CountPiece(fresh, *cell, 1, 1, 0, electric ? 1 : 0);
  } else {
    piece->exits |= exits;
    if (electric && !(piece->flags & kTrackElectrified)) {
      piece->flags |= kTrackElectrified;
      if (count) CountPiece(*piece, *cell, 0, 0, 0, 1);
    }
    if (bridgeKind != 0) {
      SetBridge(*piece, bridgeKind, false);
      cell->b2 |= kCellRiverBridge;
      // A type-1 bridge carries one track; the counts follow the flag.
      if (g_TrackBridgeType == 1) SwitchDouble(*piece, *cell, false);
    }
    piece->span = WithBit(piece->span, kTrackSpanBuilt, waterStage != 0);
  }
  cell->b2 |= kCellTrack;
}

void CreateTrackPieceB(MapCell* cell, uint8_t exits, int32_t bridgeKind, int32_t waterStage) {
  TrackPiece* piece = PieceOf(cell);
  if (!piece) {
    TrackPiece fresh{};
    fresh.preview_exits = exits;
    fresh.span = WithBit(0, kTrackSpanPreview, waterStage != 0);
    if (bridgeKind != 0) SetBridge(fresh, bridgeKind, true);
    if (!NewPiece(cell, fresh, bridgeKind)) return;
  } else {
    piece->preview_exits |= exits;
    if (bridgeKind != 0 && !(cell->b2 & kCellRiverBridge)) {
      if (g_TrackBridgeType == 1) piece->flags &= static_cast<uint8_t>(~kTrackPreviewDouble);
      SetBridge(*piece, bridgeKind, true);
      cell->b2 |= kCellRiverBridge;
    }
    piece->span = WithBit(piece->span, kTrackSpanPreview, waterStage != 0);
  }
  cell->b6 |= kCellTrackPreview;
}

void SetTrackDirections(MapCell* cell, uint8_t exits, int32_t company, int32_t count) {
  ++g_TrackEditCount;
  TrackPiece* piece = PieceOf(cell);
  if (exits != 0) {
    if (!piece) {
      CreateTrackPiece(cell, exits, 0, 0, company, count);
      return;
    }
    piece->exits = exits;
    cell->b2 |= kCellTrack;
    return;
  }
  if (!piece) return;
  const int32_t bookValue = piece->book_value;
  if (count) {
    const bool dbl = (piece->flags & kTrackDouble) != 0;
    CountPiece(*piece, *cell, -1, dbl ? 0 : -1, dbl ? -1 : 0, (piece->flags & kTrackElectrified) ? -1 : 0);
    piece->counted = 0;
  }
  if (piece->preview_exits != 0) {
    piece->exits = 0;
    if (!(piece->span & (kTrackSpanBuilt | kTrackSpanPreview))) cell->b3 &= static_cast<uint8_t>(~kCellWaterSpan);
    if (piece->bridge_type != 0 && !(piece->flags & kTrackPreviewBridge)) {
      piece->bridge_type = 0;
      cell->b2 &= static_cast<uint8_t>(~kCellRiverBridge);
    }
  } else {
    DeletePieceOf(cell);
  }
  g_RemovedTrackValue = static_cast<int32_t>(static_cast<uint32_t>(g_RemovedTrackValue) +
                                             static_cast<uint32_t>(8 * bookValue));
  cell->b2 &= static_cast<uint8_t>(~kCellTrack);
}

void TrackSetPreviewExits(MapCell* cell, uint8_t exits) {
  TrackPiece* piece = PieceOf(cell);
  if (exits != 0) {
    if (!piece) {
      CreateTrackPieceB(cell, exits, 0, 0);
      return;
    }
    piece->preview_exits |= exits;
    cell->b6 |= kCellTrackPreview;
    return;
  }
  if (!piece) return;
  if (piece->exits == 0) {
    DeletePieceOf(cell);
  } else {
    if (!(piece->span & kTrackSpanBuilt)) cell->b3 &= static_cast<uint8_t>(~kCellWaterSpan);
    piece->span &= static_cast<uint8_t>(~kTrackSpanPreview);
    piece->preview_exits = 0;
    if (piece->bridge_type != 0 && (piece->flags & kTrackPreviewBridge)) {
      cell->b2 &= static_cast<uint8_t>(~kCellRiverBridge);
      piece->bridge_type = 0;
    }
    // Nothing of the preview stays on the built piece: clearing a preview
    // puts the piece back as it was.
    if (piece->flags & kTrackPreviewBridge) piece->flags &= static_cast<uint8_t>(~kTrackBridgeSpan);
    piece->flags &= static_cast<uint8_t>(~(kTrackPreviewBridge | kTrackPreviewDouble | kTrackPreviewDiagonal));
    piece->preview_cost = 0;
  }
  cell->b6 &= static_cast<uint8_t>(~kCellTrackPreview);
}

void TrackSetDouble(MapCell* cell, int32_t on) {
  TrackPiece* piece = PieceOf(cell);
  if (!piece) return;
  if (on && ((cell->b3 & kCellWaterSpan) || ((cell->b2 & kCellRiverBridge) && piece->bridge_type == 1))) return;
  SwitchDouble(*piece, *cell, on != 0);
}

bool TrackHasTrain(const MapCell* cell) {
  const TrackPiece* piece = PieceOf(cell);
  return piece && piece->train_list != 0;
}

bool TrackTileBlocksBuilding(const MapCell* cell) {
  if ((cell->b2 & kCellRiverBridge) || (cell->b3 & kCellWaterSpan)) return true;
  // The drawn track: overlays of layers 4 and 5, which include a neighbour's
  // diagonal passing a corner. The list runs by descending layer.
  const int32_t index = static_cast<int32_t>(cell - g_MapCells);
  for (const TileOverlay* o = TileOverlayFirst(index % g_MapWidth, index / g_MapWidth); o; o = o->next) {
    const int layer = TileOverlayLayerOf(*o);
    if (layer == kOverlayTrack || layer == kOverlayTrack + 1) return true;
    if (layer < kOverlayTrack) break;
  }
  return false;
}

int32_t TileFeatureCount(const MapCell* cell) {
  switch (cell->b2 & kCellGroundKindMask) {
    case 0:
      return 0;
    case 1: case 2: case 4: case 5: case 7: case 8: case 9:
      return cell->b3 & kCellDensityMask;
    default:
      return 1;
  }
}

int32_t TrackPieceBlocksTrain(const MapCell* cell, Train* train, int32_t entrySide, int32_t exitSide) {
  const TrackPiece* piece = PieceOf(cell);
  if (!piece) return 1;
  const bool dbl = (piece->flags & kTrackDouble) != 0;
  const int32_t p = static_cast<int32_t>(train->priority) - 1;
  for (int t = 0; t < (dbl ? 2 : 1); ++t) {
    const uint32_t holderId = piece->holder[t];
    // A slot naming no live train (only a damaged file can) holds nothing.
    if (holderId == 0 || holderId == train->id || !TrainIsLive(holderId)) continue;
    if (dbl) {
      const int32_t apart = (piece->holder_exit[t] - exitSide) & 7;
      if (apart != 0 && apart != 1 && apart != 7) {
        // Going another way on double track: only crossing paths conflict.
        if (!(piece->exits & ~(TrackBit(entrySide) | TrackBit(exitSide)))) continue;
        const int32_t h0 = 2 * piece->holder_entry[t], h1 = 2 * piece->holder_exit[t] + 1;
        const int32_t lo = h0 < h1 ? h0 : h1, hi = h0 < h1 ? h1 : h0;
        const int32_t m0 = 2 * entrySide, m1 = 2 * exitSide + 1;
        const bool in0 = lo < m0 && m0 < hi, in1 = lo < m1 && m1 < hi;
        if (in0 == in1) continue;
      }
    }
    Train* holder = GetTrain(holderId);
    if (p < 1 || static_cast<int32_t>(holder->priority) > p) return 1;
    TrainSetHalt(holder, 1, 1, 1);
  }
  return 0;
}

int32_t TrackTileBlocksTrain(const MapCell* cell, Train* train, int32_t entrySide, int32_t exitSide) {
  return TrackPieceBlocksTrain(cell, train, entrySide, exitSide);
}
