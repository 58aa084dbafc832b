/*
 * Decides whether track may run from one cell to the next, and what river or water crossing that
 * step makes. TrackStepAllowed takes the crossing as arguments, of the kind TrackBridgeKind and
 * TrackWaterStage work out, and tests both cells against terrain, buildings, stations and existing
 * exits. Company, goal and margin reach it through g_RouteSearchScope instead, so
 * TrackStepAllowedFor publishes a company there for the length of one test. TrackMayBuildAt stands
 * apart and reads none of that shared state.
 */
#include "world/track/track_step.h"

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_route.h"
#include "world/track/track_shape.h"

namespace {

inline bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }
// Within a search whose box keeps clear of the edges, no bounds tests.
inline bool Inside(int32_t x, int32_t y) { return g_RouteSearchScope.margin || OnMap(x, y); }

inline const TrackPiece* PieceAt(const MapCell& cell) { return GetTrackPiece(cell.track_piece); }
inline bool IsWater(const MapCell& cell) { return TerrainClassOfType(MapCellTerrain(cell)) == kTerrainWater; }
inline bool IsRiver(const MapCell& cell) { return (cell.b1 & kCellRiver) != 0; }
inline bool HasBuilding(const MapCell& cell) { return (cell.b2 & kCellBuilding) != 0; }

inline uint8_t Exits(const TrackPiece& piece, int32_t ignorePreview) {
  return static_cast<uint8_t>(piece.exits | (ignorePreview ? 0 : piece.preview_exits));
}
inline bool OnLine(const TrackPiece* piece, int32_t d, int32_t ignorePreview) {
  return piece && (Exits(*piece, ignorePreview) & (TrackBit(d) | TrackBit(d + 4))) != 0;
}

// The two edges next to corner d (odd).
inline uint8_t CornerEdges(int32_t d) { return static_cast<uint8_t>(TrackBit(d - 1) | TrackBit(d + 1)); }

// A company's rights in a territory; ids past the company's blocks (a damaged
// cell byte) give none.
inline uint8_t Access(const Company& company, uint32_t territory) {
  return territory < sizeof company.territories / sizeof company.territories[0]
             ? company.territories[territory].access
             : 0;
}

// Only a station building with an odd building-type row lets track pass
// diagonally beside it.
bool BuildingBlocksCorner(int32_t x, int32_t y) {
  if (!HasBuilding(*MapCellAt(x, y))) return false;
  const Building* building = BuildingAt(x, y);
  return !(building && StationAtBuildingTile(x, y) && (building->type & 1));
}

}  // namespace

// Adds the step to the exit masks of both cells and refuses when either result is no buildable
// piece; the other tests are further vetoes in between.
bool TrackStepAllowed(int32_t x, int32_t y, int32_t d, int32_t otherSide, int32_t useEndTable,
                      int32_t ignorePreview, int32_t bridgeKind, int32_t waterStage) {
  const RouteSearchScope& scope = g_RouteSearchScope;
  d &= 7;
  const int32_t back = TrackOpposite(d);
  const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
  // The goal cell must stay a piece that a train can end at.
  if (nx == scope.goalX && ny == scope.goalY) useEndTable = 1;
  if (!scope.margin && !(OnMap(x, y) && OnMap(nx, ny))) return false;
  const MapCell& here = *MapCellAt(x, y);
  const MapCell& next = *MapCellAt(nx, ny);
  const TrackPiece* piece = PieceAt(here);
  uint8_t m = TrackBit(d);
  if (piece) {
    // A bridge over water takes no junction: laid exits off the line of travel refuse the step,
    // while preview exits are not looked at here.
    if (bridgeKind != 0 && waterStage != 0 && (piece->exits & ~(TrackBit(d) | TrackBit(back)))) return false;
    m |= Exits(*piece, ignorePreview);
    // A bridge cell can be followed but not joined from the side: its piece must already have an
    // exit at d or opposite to it.
    if ((here.b2 & kCellRiverBridge) && !OnLine(piece, d, ignorePreview)) return false;
    if ((here.b3 & kCellWaterSpan) && !OnLine(piece, d, ignorePreview)) return false;
  }
  // A diagonal span over water may not squeeze between two pieces.
  if (waterStage != 0 && (d & 1) && x > 0 && x < g_MapWidth - 1 && y > 0 && y < g_MapHeight - 1) {
    const int32_t l = (d - 1) & 7, r = (d + 1) & 7;
    if (MapCellAt(x + TrackDx[l], y + TrackDy[l])->track_piece) return false;
    if (MapCellAt(x + TrackDx[r], y + TrackDy[r])->track_piece) return false;
  }
  // A straight piece 0x11 left by side 2 gives 0x15, the T-junction shape 19 at rotation 3. The
  // full table accepts it, but with useEndTable set, as for a step into the goal, it is refused.
  if (!TrackMaskBuildable(m, useEndTable != 0)) return false;
  if ((here.b3 & kCellGroundFlag) && (next.b3 & kCellGroundFlag)) return false;
  if ((IsWater(next) && waterStage == 0) || HasBuilding(next)) return false;
  if (scope.territoryRestricted && waterStage == 0 && scope.companyRecord) {
    const uint8_t access = Access(*scope.companyRecord, next.territory);
    // Access 3 passes, 2 passes only under a human chairman, and 1 or 0 refuses. Steps with a
    // water stage skip the territory test.
    if (!(access & 2)) return false;
    if (!(access & 1) && !CompanyHasHumanChairman(scope.companyRecord)) return false;
  }
  if (TrackBridgeKindIsSpan(bridgeKind)) {
    if (!TrackRiverSpanAllows(TileRiverNeighbours(x, y), m, d)) return false;
  } else if (IsRiver(here)) {
    return false;
  }
  // A diagonal step squeezes between (nx, y) and (x, ny), so a building on either can block it,
  // unless laid track here already joins d to otherSide.
  if ((d & 1) && (BuildingBlocksCorner(nx, y) || BuildingBlocksCorner(x, ny))) {
    const uint8_t both = static_cast<uint8_t>(TrackBit(d) | TrackBit(otherSide));
    if (!piece || (piece->exits & both) != both) return false;
  }
  const TrackPiece* nextPiece = PieceAt(next);
  // The next cell is entered by the side facing back, so a step with d = 1 adds exit 5 there.
  uint8_t m2 = TrackBit(back);
  if (nextPiece) {
    if ((next.b2 & kCellRiverBridge) && !OnLine(nextPiece, back, ignorePreview)) return false;
    if ((next.b3 & kCellWaterSpan) && !OnLine(nextPiece, back, ignorePreview)) return false;
    m2 |= Exits(*nextPiece, ignorePreview);
  }
  if (!TrackMaskBuildable(m2, useEndTable != 0)) return false;
  // Track through a station runs along the station's own track.
  const uint8_t line = static_cast<uint8_t>(TrackBit(d) | TrackBit(back));
  // Only laid exits count here: a station cell whose track is still a preview refuses the step.
  if ((here.b6 & kCellStation) && !(piece && (piece->exits & line))) return false;
  if ((next.b6 & kCellStation) && !(nextPiece && (nextPiece->exits & line))) return false;
  return true;
}

// r holds the sides on which the river continues, m the cell's exits with the new step included. A
// river without a bend lets only edge directions through, a bend only corner directions, and a
// river on three or four sides none.
bool TrackRiverSpanAllows(uint8_t r, uint8_t m, int32_t d) {
  d &= 7;
  // Leaving a cell inside the river: the track crosses it, never runs along.
  if (r & m) return false;
  const bool northSouth = (r & 0x11) != 0, eastWest = (r & 0x44) != 0;
  if (northSouth && eastWest) {
    if ((r & 0x11) == 0x11 || (r & 0x44) == 0x44 || !(d & 1)) return false;
    // The river bends between its sides i < j: the track's two ends must
    // lie on either side of that bend.
    int32_t i = 0;
    while (!(r & TrackBit(i))) ++i;
    int32_t j = 7;
    while (!(r & TrackBit(j))) --j;
    // With river sides 0 and 2 the range is 0 to 5. For d = 1 the ends are 2 and 11, one inside
    // and one outside, so the step passes; for d = 3 they are 6 and 15, both outside, so it is
    // refused.
    const int32_t lo = 2 * i, hi = 2 * j + 1;
    const int32_t e0 = 2 * d, e1 = 2 * TrackOpposite(d) + 1;
    if ((lo < e0 && e0 < hi) == (lo < e1 && e1 < hi)) return false;
  } else if (d & 1) {
    return false;
  }
  return true;
}

bool TrackStepAllowedFor(int32_t company, int32_t x, int32_t y, int32_t d, int32_t otherSide, int32_t useEndTable,
                         int32_t ignorePreview, int32_t bridgeKind, int32_t waterStage) {
  RouteSearchScope& scope = g_RouteSearchScope;
  const RouteSearchScope saved = scope;
  scope.company = company;
  // A company that is not live gets a null record, which also turns the territory test off. Goal
  // and margin stay as published.
  scope.companyRecord = CompanyIsLive(static_cast<uint32_t>(company)) ? GetCompany(static_cast<uint32_t>(company))
                                                                      : nullptr;
  scope.territoryRestricted = scope.companyRecord && scope.companyRecord->track_access_everywhere == 0;
  const bool allowed = TrackStepAllowed(x, y, d, otherSide, useEndTable, ignorePreview, bridgeKind, waterStage);
  // Put back what was published, so that a test made while a search runs
  // (the tool's hover from inside the idle pump) leaves the search alone.
  scope.company = saved.company;
  scope.companyRecord = saved.companyRecord;
  scope.territoryRestricted = saved.territoryRestricted;
  return allowed;
}

bool TrackPieceOnLine(int32_t x, int32_t y, int32_t d, int32_t ignorePreview) {
  return OnLine(PieceAt(*MapCellAt(x, y)), d, ignorePreview);
}

// River to the north and east gives 0x05. A result of 0 means either no river in this cell or none
// beside its edges, so callers that care must test the cell itself.
uint8_t TileRiverNeighbours(int32_t x, int32_t y) {
  if (!Inside(x, y) || !IsRiver(*MapCellAt(x, y))) return 0;
  uint8_t r = 0;
  for (int32_t d = 0; d < 8; d += 2) {
    const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
    if (Inside(nx, ny) && IsRiver(*MapCellAt(nx, ny))) r |= TrackBit(d);
  }
  return r;
}

int32_t TrackBridgeKind(int32_t x, int32_t y, int32_t d) {
  d &= 7;
  const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
  const bool riverHere = Inside(x, y) && IsRiver(*MapCellAt(x, y));
  const bool riverNext = Inside(nx, ny) && IsRiver(*MapCellAt(nx, ny));
  // River in this cell wins over river in the next, so a step from river to river gives 2, not 1.
  if (!(d & 1)) return riverHere ? 2 : riverNext ? 1 : 0;
  // For d = 1 the corner's edges are 0 and 2: a river going on to the north gives 4, one going on
  // only to the south gives 7.
  if (riverHere) return (TileRiverNeighbours(x, y) & CornerEdges(d)) ? 4 : 7;
  // The edges tested lead from the next cell into the two cells beside the corner, so 6 means that
  // the river runs past the corner being cut.
  if (riverNext && (TileRiverNeighbours(nx, ny) & CornerEdges(d + 4))) return 6;
  return 0;
}

// Travelling from land over two water cells to land gives 1, 2, 2, 3. The order of the tests
// decides for a land cell with water on both sides: it gets 1. Cells off the map count as no
// water.
int32_t TrackWaterStage(int32_t x, int32_t y, int32_t d) {
  d &= 7;
  if (OnMap(x, y) && IsWater(*MapCellAt(x, y))) return 2;
  const int32_t ax = x + TrackDx[d], ay = y + TrackDy[d];
  if (OnMap(ax, ay) && IsWater(*MapCellAt(ax, ay))) return 1;
  const int32_t bx = x - TrackDx[d], by = y - TrackDy[d];
  if (OnMap(bx, by) && IsWater(*MapCellAt(bx, by))) return 3;
  return 0;
}

// Restricts only live companies with a human chairman, and not even those when option flags 24 and
// 25 are both set.
bool TrackMayBuildAt(int32_t company, int32_t x, int32_t y) {
  if (company == 0 || !CompanyIsLive(static_cast<uint32_t>(company))) return true;
  const Company& c = *GetCompany(static_cast<uint32_t>(company));
  const uint8_t* flags = g_GameState.option_flags;
  if (!CompanyHasHumanChairman(&c) || (flags[24] && flags[25])) return true;
  // A company without track may start wherever it likes. A cell off the map also gives true, so
  // the result says nothing about bounds.
  if (static_cast<int32_t>(c.track_cells) <= 0 || !OnMap(x, y)) return true;
  const MapCell& cell = *MapCellAt(x, y);
  // From here on the cell must already hold track. Without flag 25 a piece of the company's own
  // must also lie within two cells each way: one at (10, 10) covers (12, 8) but not (13, 10).
  if (!(cell.b2 & kCellTrack)) return false;
  if (flags[25]) return true;
  // Otherwise only near the company's own track.
  for (int32_t yy = y - 2; yy <= y + 2; ++yy) {
    for (int32_t xx = x - 2; xx <= x + 2; ++xx) {
      if (!OnMap(xx, yy)) continue;
      const TrackPiece* piece = PieceAt(*MapCellAt(xx, yy));
      if (piece && piece->owner == company) return true;
    }
  }
  return false;
}
