/*
 * Decides whether a building type fits a site, and creates or demolishes buildings. The site test
 * walks the type's 10 by 10 footprint cell by cell; a station can then be tested for a straight
 * line across its entrance, made of the entrance cell and one neighbour on each side.
 * StationFitsOnTrack starts from a track cell instead, derives the placement position from it and
 * ends in the same test. Creation does not repeat the test, so a caller that needs a legal site
 * must run it first.
 */
#include "world/buildings/building_placement.h"

#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_step.h"

namespace {

constexpr int kWaterClass = 18;
constexpr uint16_t kTestedCells = 0x3c3;
constexpr uint16_t kWaterCells = kCellSolidWater | kCellWaterBorder;
constexpr uint16_t kLandCells = kCellSolidLand | kCellField | kCellFieldBorder | kCellFrontage;
// Direction 0 is (0, -1), 2 is (1, 0) and 6 is (-1, 0), so adding 4 reverses a direction and
// adding 2 turns it by a right angle.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }
int Dir(int d) { return d & 7; }

uint8_t ExitsAt(int32_t x, int32_t y) {
  const MapCell* cell = MapCellAt(x, y);
  return cell->track_piece && TrackPieceIsLive(cell->track_piece) ? GetTrackPiece(cell->track_piece)->exits : 0;
}

bool FootprintCellFits(uint16_t flags, int32_t mx, int32_t my, int kind, int32_t ignoreTags, const Building* allowed,
                       int32_t needGround) {
  if (!OnMap(mx, my)) return false;
  const MapCell* cell = MapCellAt(mx, my);
  const bool groundFlag = (cell->b3 & kCellGroundFlag) != 0;
  if (needGround && (flags & kCellFrontage) && !groundFlag) return false;
  const Building* there = BuildingAt(mx, my);
  if (there && there != allowed) return false;
  if (!ignoreTags && (cell->b1 & kCellEditorTag)) return false;
  if (cell->b1 & kCellRiver) return false;
  if (groundFlag && (flags & kCellSolidLand)) return false;
  // Water needs a footprint cell with a water flag and other ground one with a land flag; a cell
  // marked only as frontage is therefore refused on water.
  if (TerrainClassOfType(MapCellTerrain(*cell)) == kWaterClass ? !(flags & kWaterCells) : !(flags & kLandCells))
    return false;
  return kind == 0 ? !(cell->b2 & kCellTrack) : !TrackTileBlocksBuilding(cell);
}

bool TrackAccess(int32_t company, int32_t x, int32_t y) {
  if (!CompanyIsLive(static_cast<uint32_t>(company))) return false;
  const uint8_t territory = MapCellAt(x, y)->territory;
  // The range test must come first, as it keeps a territory of 32 or more from being used as an
  // index.
  return territory < 32 && (GetCompany(static_cast<uint32_t>(company))->territories[territory].access & 0x02);
}

bool StepAllowed(int32_t company, int32_t x, int32_t y, int d1, int d2) {
  return TrackStepAllowedFor(company, x, y, Dir(d1), Dir(d2), 1, 1, 0, 0);
}

}  // namespace

bool CanPlaceBuilding(int32_t x, int32_t y, int32_t type, int32_t company, int ignoreTags, uint32_t allowedBuilding,
                      int stationTrackTest, int32_t* unconnected, int32_t* trackNeeded, int needGround) {
  if (type < 0 || type >= kBuildingTypeCount || !g_MapCells) return false;
  // An id that is no longer live counts as no allowed building.
  const Building* allowed = allowedBuilding && BuildingIsLive(allowedBuilding) ? GetBuilding(allowedBuilding) : nullptr;
  const BuildingType& t = g_BuildingTypes[type];
  const int32_t cx = FootprintCornerX(type, x), cy = FootprintCornerY(type, y);
  for (int r = 9; r >= 0; --r)
    for (int c = 9; c >= 0; --c) {
      // The corner cell is entry [9][9], and the footprint extends from it towards lower x and y:
      // entry [0][0] lies at (cx - 9, cy - 9).
      const uint16_t flags = t.footprint[r][c];
      if ((flags & kTestedCells) &&
          !FootprintCellFits(flags, cx - 9 + c, cy - 9 + r, t.kind, ignoreTags, allowed, needGround))
        return false;
    }
  if (t.kind != 0 || !stationTrackTest) return true;

  int32_t ex, ey;
  StationAnchorFromCorner(t.orientation, t.stationSize, cx, cy, &ex, &ey);
  // The track crosses the entrance at right angles to the orientation: orientation 0 gives a = 6
  // and b = 2, and axis becomes 0x44.
  const int a = Dir(t.orientation + 6), b = Dir(t.orientation + 2);
  const int32_t ax = ex + kDx[a], ay = ey + kDy[a], bx = ex + kDx[b], by = ey + kDy[b];
  if (!OnMap(ex, ey) || !OnMap(ax, ay) || !OnMap(bx, by)) return false;
  if (company > 0 && !TrackAccess(company, ex, ey)) return false;
  const uint8_t mE = ExitsAt(ex, ey), mB = ExitsAt(bx, by), mA = ExitsAt(ax, ay);
  const uint8_t axis = static_cast<uint8_t>(1 << a | 1 << b);
  if (mE & ~axis) return false;
  if (const Station* there = StationAtTile(ex, ey))
    if (!allowed || allowed->station != there->id) return false;
  // The line is complete only if the entrance has both exits and each neighbour has one leading
  // back to it.
  if ((mE & axis) == axis && (mB & 1 << a) && (mA & 1 << b)) {
    if (unconnected) *unconnected = 0;
    if (trackNeeded) *trackNeeded = 0;
    return true;
  }
  if (!StepAllowed(company, ex, ey, b, b) || !StepAllowed(company, ex, ey, a, a) ||
      !StepAllowed(company, bx, by, a, a))
    return false;
  // One tile of the three that the company may build on is enough.
  if (!TrackMayBuildAt(company, ex, ey) && !TrackMayBuildAt(company, bx, by) && !TrackMayBuildAt(company, ax, ay))
    return false;
  if (trackNeeded) *trackNeeded = 1;
  if (unconnected) {
    const auto around = [](int d) { return static_cast<uint8_t>(1 << Dir(d - 1) | 1 << Dir(d) | 1 << Dir(d + 1)); };
    // Any exit towards the entrance, or onward within 45 degrees of the line, counts as a
    // connection. With b = 2 the far cell is checked for exits 6, 1, 2 and 3.
    const bool open = !(mE & axis) && !(mB & (1 << a | around(b))) && !(mA & (1 << b | around(a)));
    *unconnected = open ? 1 : 0;
  }
  return true;
}

int32_t DemolishBuildingAt(int32_t x, int32_t y) {
  Building* b = BuildingAt(x, y);
  if (!b) return 0;
  if (g_MapEditorFlag)
    DeleteBuilding(b->id);
  else
    DestroyBuilding(b, 1);
  return 1;
}

uint32_t CreateBuilding(int32_t x, int32_t y, int32_t type, int32_t preview, int32_t owner, int32_t city,
                        int32_t style) {
  const uint32_t id = PoolAlloc(g_BuildingPool, nullptr);
  if (!id) return 0;
  InitBuilding(GetBuilding(id), id, x, y, type, preview, owner, city, style);
  return id;
}

bool StationFitsOnTrack(int32_t x, int32_t y, int32_t size, int32_t company, int32_t orientation, int32_t d) {
  // Each size takes eight consecutive types, one per orientation: size 2 with orientation 3 is
  // type 19.
  const int type = ClampBuildingType(size * 8 + orientation);
  d = Dir(d);
  const int back = Dir(d + 4);
  if (!OnMap(x, y)) return false;
  if (!StepAllowed(company, x, y, d, d) || !StepAllowed(company, x, y, back, back)) return false;
  const int32_t nx = x + kDx[d], ny = y + kDy[d];
  if (!OnMap(nx, ny)) return false;
  // The line may leave the next cell straight on or bent by 45 degrees to either side; one
  // possible way is enough.
  if (!StepAllowed(company, nx, ny, d, back) && !StepAllowed(company, nx, ny, d + 1, back) &&
      !StepAllowed(company, nx, ny, d + 7, back))
    return false;
  int32_t cornerX = 0, cornerY = 0;
  FindFootprintAnchor(type, x, y, &cornerX, &cornerY);
  return CanPlaceBuilding(BuildingOriginX(type, cornerX), BuildingOriginY(type, cornerY), type, company, 1, 0, 1,
                          nullptr, nullptr, 0);
}
