/*
 * Creates, destroys and looks up stations, and keeps companies, cities, trains and the map in step
 * with them. StationInit fills a zeroed record and enters it in the counts of its company;
 * StationDestroy takes it out again, drops the train stops and picks new home stations, but leaves
 * the record in the pool with its deleted flag set. Code that needs a working station therefore
 * tests that flag or asks StationInService. The scenery number comes from a scan of the land
 * around the house cell.
 */
#include "sim/stations/station.h"

#include <cstring>

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "sim/trains/ai_trains.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_route.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/towns/city.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/buildings/service_link.h"
#include "world/buildings/station_networks.h"
#include "world/terrain/terrain_class.h"
#include "world/state/view_notify.h"

namespace {

// In minutes of the game clock: 5 years of 336 days of 1440 minutes, 5 * 336 * 1440 = 2419200.
constexpr uint32_t kStationProtection = 2419200;  // 5 game years
// Larger than any ring scanned (0 to 5), so a feature that was not found fails every test for
// being near.
constexpr int kNever = 999;
constexpr uint8_t kCellFeatureFlag = 0x04;  // byte 6

// The nearest live city makes the name. The generic counter moves on only when there is no such
// city, so the four generic names are used in turn.
void NameStation(Station* station, int32_t x, int32_t y) {
  const int32_t city = NearestCity(x, y);
  if (city >= 1 && CityIsLive(static_cast<uint32_t>(city))) {
    CityMakeStationName(GetCity(static_cast<uint32_t>(city)), station->name, x, y);
    return;
  }
  // A counter read from a file may be negative; its remainder still picks
  // one of the four generic names.
  const int32_t counter = static_cast<int32_t>(g_GameState.station_name_counter);
  // A counter of -3 leaves -3, then 1, so name 1; -4 leaves 0, then 4, and the second remainder
  // brings it back to 0.
  const int32_t pick = ((counter % 4) + 4) % 4;
  CopyBounded(station->name, GetText(kStationGenericNameText + pick), sizeof station->name - 1);
  g_GameState.station_name_counter = g_GameState.station_name_counter + 1;
}

// The house cell lies where the footprint's house element sits from its
// anchor element; the footprint is taken unrotated.
void PlaceHouse(Station* station, const Building* building) {
  int anchorRow = 0, anchorCol = 0, houseRow = 0, houseCol = 0;
  if (building && building->type < kBuildingTypeCount) {
    const BuildingType& type = g_BuildingTypes[building->type];
    // Counting down lets the last match win: if several elements carry a flag, the one in the
    // lowest row, then the lowest column, is used.
    for (int row = 9; row >= 0; --row)
      for (int col = 9; col >= 0; --col) {
        if (type.footprint[row][col] & kCellAnchor) anchorRow = row, anchorCol = col;
        if (type.footprint[row][col] & kCellHouse) houseRow = row, houseCol = col;
      }
  }
  // With the anchor in column 2 and the house in column 4, a station at x = 50 gets house_x = 52.
  // Without a usable building all four stay 0 and the house cell is the station's own cell.
  station->house_x = station->x + (houseCol - anchorCol);
  station->house_y = station->y + (houseRow - anchorRow);
}

// While a world is released the company and train pools may be gone
// already; there is nothing left to update then.
void ReassignHomeStation(uint32_t gone) {
  if (!g_CompanyPool) return;
  for (uint32_t c = PoolFirst(g_CompanyPool); c; c = PoolNext(g_CompanyPool, c)) {
    Company* company = GetCompany(c);
    if (company->home_station != gone) continue;
    company->home_station = 0;
    for (uint32_t s = PoolFirst(g_StationPool); s; s = PoolNext(g_StationPool, s)) {
      const Station* other = GetStation(s);
      // The first match in pool order becomes the new home. If there is none the home stays 0, and
      // StationInit gives it to the next station the company gets.
      if (s != gone && !other->deleted && other->owner == c) {
        company->home_station = s;
        break;
      }
    }
  }
}

// Stops at the station go from the last to the first; once a train lost one,
// its route is re-planned (computer owners) and validated after each stop
// examined from then on.
void RemoveStopsAt(uint32_t stationId) {
  if (!g_TrainPool) return;
  for (uint32_t t = PoolFirst(g_TrainPool); t; t = PoolNext(g_TrainPool, t)) {
    Train* train = GetTrain(t);
    bool lost = false;
    for (int32_t i = static_cast<int32_t>(train->stop_count) - 1; i >= 0; --i) {
      // A re-planned route may be shorter than the index reached.
      if (static_cast<uint32_t>(i) < train->stop_count) {
        const RouteStop* stop = TrainGetStop(train, static_cast<uint32_t>(i));
        if (stop->station == stationId && !StopIsWaypoint(stop)) {
          TrainRemoveStop(train, static_cast<uint32_t>(i));
          lost = true;
        }
      }
      if (!lost) continue;
      const Company* owner = LiveCompany(train->owner);
      if (owner && !CompanyHasHumanChairman(owner)) AiReplanTrainRoute(t);
      TrainValidateRoute(train);
    }
  }
}

// Gathers what StationComputeScenery decides on: n counts cells visited, f those with the feature
// flag, and sum adds up their relief. The other fields hold the nearest ring at which something
// was seen.
struct SceneryScan {
  int n = 0, f = 0, sum = 0;
  int water = kNever, landA = kNever, class1 = kNever, class2 = kNever, class9or10 = kNever, class7 = kNever;
  int river = kNever, feature7 = kNever, steep = kNever, hilly = kNever;

  static void Note(int& ring, int r) {
    if (r < ring) ring = r;
  }
  void Visit(int32_t x, int32_t y, int r) {
    const MapCell* cell = MapCellOnMap(x, y);
    // Cells off the map are left out of n too, so averages near an edge cover only real cells.
    if (!cell) return;
    ++n;
    const int cls = TerrainClassOfType(MapCellTerrain(*cell));
    if (cls == kTerrainWater) Note(water, r);
    if ((cls >= 1 && cls <= 4) || cls == 12) Note(landA, r);
    if (cls == 1) Note(class1, r);
    if (cls == 2) Note(class2, r);
    if (cls == 9 || cls == 10) Note(class9or10, r);
    if (cls == 7) Note(class7, r);
    if (cell->b1 & kCellRiver) Note(river, r);
    if (cell->b6 & kCellFeatureFlag) {
      ++f;
      if ((cell->b2 & kCellGroundKindMask) == 7) Note(feature7, r);
    }
    const int h[4] = {g_VertexHeights[MapVertexIndex(x, y)].height, g_VertexHeights[MapVertexIndex(x + 1, y)].height,
                      g_VertexHeights[MapVertexIndex(x + 1, y + 1)].height,
                      g_VertexHeights[MapVertexIndex(x, y + 1)].height};
    int lo = h[0], hi = h[0];
    for (int v : h) lo = v < lo ? v : lo, hi = v > hi ? v : hi;
    // Corner heights 10, 14, 30 and 12 give a relief of 20, which is hilly; 26 or more is steep,
    // and 12 or less is neither.
    const int relief = hi - lo;
    sum += relief;
    if (relief > 25)
      Note(steep, r);
    else if (relief > 12)
      Note(hilly, r);
  }
};

}  // namespace

// Numbers 1 to 4 pick four consecutive header bytes; any other number is false without reading the
// header.
bool StationMapOption(int n) {
  return n >= 1 && n <= 4 && FileHeaderBlock()[kHeaderMapOption1 + n - 1] != 0;
}

// The order of steps matters: the name is written after the record is zeroed, the scenery needs
// the house cell, and the building takes its territory from the station's.
void StationInit(Station* station, uint32_t id, uint32_t building, int size, int32_t x, int32_t y,
                 uint32_t owner) {
  std::memset(station, 0, sizeof *station);
  NameStation(station, x, y);
  station->id = id;
  station->size = static_cast<uint8_t>(size < 0 ? 0 : size > 2 ? 2 : size);
  station->x = x;
  station->y = y;
  station->building = building;
  Building* home = BuildingIsLive(building) ? GetBuilding(building) : nullptr;
  PlaceHouse(station, home);
  station->owner = owner;
  station->scenery = StationComputeScenery(station->house_x, station->house_y);
  Company* company = LiveCompany(owner);
  if (company && company->home_station == 0) company->home_station = id;
  // The size, held to 0..2 above, is also the number of the first improvement bit: size 2 gives 4.
  station->improvements = 1u << station->size;
  station->city = CityAtCell(x, y, 0);
  if (const MapCell* cell = MapCellOnMap(x, y)) station->territory = cell->territory;
  if (home) home->territory = static_cast<uint8_t>(station->territory);
  if (company && static_cast<int32_t>(owner) == g_CurrentCompanyId)
    g_ViewNotify.SidePanelAddStationRow(static_cast<int32_t>(id), static_cast<int32_t>(company->station_count) - 1);
  // A preview is neither counted nor protects its city; StationDestroy makes the same test, so the
  // count stays balanced.
  if (!home || home->preview == 0) {
    if (company) ++company->station_count;
    if (station->city && CityIsLive(station->city))
      GetCity(station->city)->protected_until = g_GameState.clock + kStationProtection;
  }
  station->sharing_companies = 1;
  UpdateStationNetworks();
}

// The first matching test wins, so their order is part of the result. With class 1 at ring 3 and
// water at ring 2, the first test fails and a water test returns before the wider class 1 test is
// reached.
uint32_t StationComputeScenery(int32_t x, int32_t y) {
  static const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  SceneryScan s;
  // Eight rays, not a filled square: direction 1 at r = 3 reads (x + 3, y - 3). At r = 0 all eight
  // visit the centre, which makes up 8 of the 48 visits when no cell is off the map.
  if (g_MapCells)
    for (int r = 0; r <= 5; ++r)
      for (int d = 0; d < 8; ++d) s.Visit(x + r * kDx[d], y + r * kDy[d], r);
  // A house cell off the map sees nothing: flat, dry and empty.
  const float mean = s.n ? static_cast<float>(s.sum) / static_cast<float>(s.n) : 0.0f;
  const float share = s.n ? static_cast<float>(s.f) / static_cast<float>(s.n) : 0.0f;
  if (s.class1 <= 1) return 0;
  if (s.water <= 3 && s.class7 == 0) return 12;
  if (s.water <= 3) return mean >= 5.0f && s.hilly <= 3 ? 6 : 5;
  if (mean >= 15.0f && s.steep <= 2) return 2;
  if (s.class1 <= 4) return 0;
  if (s.class2 <= 3 && s.feature7 <= 8) return 7;
  // Parity only varies the result from cell to cell: (10, 7) sums to 17, which is odd, so 4.
  if (s.river <= 3) return (x + y) % 2 == 0 ? 9 : 4;
  if (mean >= 11.0f && s.steep <= 6) return 3;
  if (s.hilly <= 4 && share > 0.4f) return 1;
  if (mean <= 10.0f && s.class9or10 <= 4) return 11;
  // landA is also above 1 when no such land was found, so 10 is left for a mean below 7 with that
  // land within one ring.
  if (mean >= 7.0f || s.landA > 1) return 8;
  return 10;
}

void StationDestroy(Station* station, int flag) {
  (void)flag;
  // A second call would lower the company's count and post the value again.
  if (station->deleted) return;
  const uint32_t id = station->id;
  // An info panel on this station is moved to another page first, so it does not keep showing a
  // station that is gone.
  if (!ShuttingDown && g_ViewNotify.InfoPanelPage() == 3 &&
      g_ViewNotify.InfoPanelObjectId() == static_cast<int32_t>(id)) {
    g_GameState.InfoPanelLock = 0;
    g_ViewNotify.InfoPanelShow(5, 0, 1, 0);
  }
  const Building* building = LiveBuilding(station->building);
  // Only stations that were counted are taken back. One whose building is already gone passes as
  // counted, with a value of 0.
  if (!building || building->preview == 0) {
    if (Company* owner = LiveCompany(station->owner)) {
      if (owner->station_count) --owner->station_count;
      const double value = building ? building->value : 0;
      CompanyPostBalance(owner, kBalanceStations, -value);
      CompanyPostIncome(owner, kIncomeConstruction, -value);
    }
    RemoveStationLinks(id);
    UpdateStationNetworks();
  }
  // The scan visits every cell of the map; while the whole world is released
  // the cell lists are freed with it right after, so they are left as they are.
  if (g_WorldReleaseDepth == 0) CellObjectRemoveEverywhere(kCellObjectStation, id);
  if (MapCell* cell = g_MapCells ? MapCellOnMap(station->x, station->y) : nullptr)
    cell->b6 &= static_cast<uint8_t>(~kCellStation);
  // The record stays in its pool slot, which is why the pool walks below skip deleted stations.
  station->deleted = 1;
  ReassignHomeStation(id);
  RemoveStopsAt(id);
  UpdateStationNetworks();
  if (!ShuttingDown && g_WorldReleaseDepth == 0) g_ViewNotify.SidePanelFillStations();
}

// A live pool slot is not enough, since a destroyed station may still occupy one.
Station* StationInService(int64_t id) {
  Station* station = LiveStation(id);
  return station && !station->deleted ? station : nullptr;
}

Station* StationAtTile(int32_t x, int32_t y) {
  const MapCell* cell = g_MapCells ? MapCellOnMap(x, y) : nullptr;
  if (!cell) return nullptr;
  const CellObject* node = CellObjectFind(*cell, kCellObjectStation);
  return node && StationIsLive(node->ref) ? GetStation(node->ref) : nullptr;
}

// The cell's station bit is tested first, which spares other cells the search of their object
// list. The answer itself is the station's flagged field.
bool OccupiedStationAt(int32_t x, int32_t y) {
  if (!(MapCellAt(x, y)->b6 & kCellStation)) return false;
  const Station* station = StationAtTile(x, y);
  return station && station->flagged;
}

// Goes through the building instead of the cell's object list, and only a building of kind 0 leads
// to a station.
Station* StationAtBuildingTile(int32_t x, int32_t y) {
  const Building* building = BuildingAt(x, y);
  if (!building || building->kind != 0 || !StationIsLive(building->station)) return nullptr;
  return GetStation(building->station);
}

void StationRefreshLinks(Station* station) { RelinkStation(station->id); }

// Resets only these running totals; the delivered figures kept per cargo kind are left alone.
void StationClearCounters(Station* station) {
  station->revenue_out = 0;
  station->revenue_in = 0;
  station->lots_produced = 0;
  station->lots_shipped = 0;
  station->lots_received = 0;
}

int32_t StationNetworkSize(const Station* station) {
  return StationNetworkStations(station->network);
}

// Network 0 is no network (only seen while networks are recomputed), so a
// company without a home network matches no station by network.
int StationIsOfCompany(const Station* station, uint32_t company) {
  // Another owner's station also matches when it lies in the company's home network.
  if (station->owner == company) return 1;
  const Company* c = LiveCompany(company);
  return c && c->home_network != 0 && c->home_network == station->network ? 1 : 0;
}

int32_t StationsCountLive() {
  int32_t n = 0;
  for (uint32_t s = PoolFirst(g_StationPool); s; s = PoolNext(g_StationPool, s))
    if (!GetStation(s)->deleted) ++n;
  return n;
}

int32_t StationsCountVisited() {
  int32_t n = 0;
  for (uint32_t s = PoolFirst(g_StationPool); s; s = PoolNext(g_StationPool, s))
    if (!GetStation(s)->deleted && GetStation(s)->visited) ++n;
  return n;
}
