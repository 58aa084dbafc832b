/*
 * Follows a station through its life: which improvements it is offered, the name, record and
 * scenery it gets when made, how companies and networks count it, and what its destruction undoes.
 * Stations come from the AddStation helper, which runs StationInit on a fresh pool record and then
 * adds the cell object, cell flag and link. Creation order matters, because names use up slots and
 * the first station becomes the company's home. Scenery repaints a new world for each case, while
 * Destroy adds trains and records the simulation's trace calls to check their order.
 */
#include "sim/stations/station.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/company_accounts.h"
#include "net/net_version.h"
#include "sim/clock/sim_trace.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "tests/sim/stations/station_world.h"
#include "world/map/cell_object.h"
#include "world/map/map_grid.h"
#include "world/buildings/station_networks.h"

namespace {

using Stations = StationWorld;

TEST_F(Stations, ImprovementOffers) {
  // The owned field is a bit mask: 1, 2 and 4 are the three sizes, and higher bits are further
  // improvements. For example, 1 | 8 is a small station that also has the improvement of bit 8,
  // which is why row 4 is refused there.
  struct Case {
    uint32_t owned;
    int row, year;
    bool offered;
  } cases[] = {
      {1, 0, 1850, false},  {1, 1, 1850, true},   {1, 2, 1850, true},     // small: either bigger size
      {2, 0, 1850, false},  {2, 1, 1850, false},  {2, 2, 1850, true},     // size 1: only size 2
      {4, 0, 1850, false},  {4, 1, 1850, false},  {4, 2, 1850, false},    // size 2: none
      {1, 12, 1850, false}, {1, 22, 9999, false}, {1, 23, 1850, false},  // present 0, whatever the year
      {1, 4, 1850, true},   {1 | 8, 4, 1906, false}, {1, 3, 1904, false},
      {1, 5, 1850, true},   {1 | 64, 5, 1850, false}, {1 | 32, 5, 1850, false},
  };
  for (const Case& c : cases) {
    // The date is set for each case because an offer can depend on the year as well as on what is
    // owned.
    SetDate(c.year, 10, 1);
    Station s{};
    s.improvements = c.owned;
    EXPECT_EQ(StationImprovementOffered(&s, c.row), c.offered) << c.owned << " row " << c.row << " " << c.year;
  }
}

// With no town on the map the name comes from the counter modulo four. The fifth station wraps
// round to the first name while the counter itself runs on to 5.
TEST_F(Stations, GenericNamesCycleOverTheGame) {
  const char* want[] = {"Junction", "Halt", "Crossing", "Siding", "Junction"};
  for (const char* name : want) EXPECT_STREQ(GetStation(AddStation(0, 10, 10))->name, name);
  EXPECT_EQ(+g_GameState.station_name_counter, 5u);
  // A counter read from a file as negative still picks one of the four.
  g_GameState.station_name_counter = static_cast<uint32_t>(-3);
  // The stored value is 4294967293. As 2^32 is a multiple of four, the remainder is 1, which picks
  // the second name.
  EXPECT_STREQ(GetStation(AddStation(0, 10, 10))->name, "Halt");
}

// The cases share one town and each station takes a name slot, so their order is part of the test.
// Ashford is the nearest town for all of them; at (30, 20) it is 10 cells away.
TEST_F(Stations, NamesFromTheNearestTown) {
  AddTown(40, 40, 0, "Farside");
  const uint32_t town = AddTown(20, 20, 2, "Ashford");  // radius 7: near below 8
  struct Case {
    int x, y;
    const char* name;
  } cases[] = {
      {30, 20, "Ashford North"},    // outside the near distance: never slot 0
      {21, 20, "Ashford Central"},  // near: slot 0 still free
      {27, 20, "Ashford South"},    // distance 7 is near, slot 0 is taken
      {20, 20, "Ashford East"}, {20, 21, "Ashford West"}, {20, 22, "Ashford Road"},
      {22, 22, "Ashford Goods Yard and Sidings"},  // all six used: the fallback, cut to 30
  };
  for (const Case& c : cases) EXPECT_STREQ(GetStation(AddStation(0, c.x, c.y))->name, c.name) << c.x << "," << c.y;
  // 63 is binary 111111, one bit for each of the six suffixes. The seventh station took the
  // fallback text and set no further bit.
  EXPECT_EQ(+GetCity(town)->name_suffix_bits, 63);
  // Names taken from a town leave the generic counter alone.
  EXPECT_EQ(+g_GameState.station_name_counter, 0u);
  EXPECT_EQ(NearestCity(39, 39), 1);
}

TEST_F(Stations, InitFillsTheRecord) {
  const uint32_t human = AddCompany(true);
  const uint32_t town = AddTown(20, 20, 2, "Ashford");
  // Set before any station is made, since StationInit takes the territory from the cell and passes
  // it on to the building.
  MapCellAt(22, 21)->territory = 3;
  struct Case {
    // The improvement bit is 1 shifted left by the size, so size 2 gives 4.
    int size;
    uint32_t improvements;
  } cases[] = {{0, 1}, {1, 2}, {2, 4}};
  std::vector<uint32_t> ids;
  for (const Case& c : cases) {
    const uint32_t id = AddStation(human, 22, 21, c.size);
    ids.push_back(id);
    const Station* s = GetStation(id);
    EXPECT_EQ(+s->improvements, c.improvements) << c.size;
    EXPECT_EQ(+s->size, c.size);
    EXPECT_EQ(+s->id, id);
    EXPECT_EQ(+s->city, town);
    EXPECT_EQ(+s->territory, 3u);
    EXPECT_EQ(+GetBuilding(s->building)->territory, 3);
    EXPECT_EQ(+s->sharing_companies, 1);
    EXPECT_EQ(+s->deleted, 0u);
  }
  // The first station becomes the home, and the two later ones do not replace it.
  EXPECT_EQ(+GetCompany(human)->home_station, ids[0]);
  EXPECT_EQ(+GetCompany(human)->station_count, 3u);
  EXPECT_EQ(+GetCity(town)->protected_until, g_GameState.clock + 2419200);
  // A preview station is not counted and does not protect the town.
  GetCity(town)->protected_until = 0;
  // The last argument marks the building as a preview. The protection was zeroed just before, so a
  // write by this call would show.
  AddStation(human, 22, 21, 0, 1);
  EXPECT_EQ(+GetCompany(human)->station_count, 3u);
  EXPECT_EQ(+GetCity(town)->protected_until, 0u);
}

TEST_F(Stations, HouseCellFollowsTheFootprint) {
  // The house lies where the house element sits from the anchor element, in
  // the unrotated footprint.
  for (int size = 0; size <= 2; ++size) {
    const BuildingType& type = g_BuildingTypes[StationType(size)];
    int ar = -1, ac = -1, hr = -1, hc = -1;
    // Scanning backwards makes the last match win, which leaves the lowest row and, within it, the
    // lowest column: the first match in reading order if several elements carry a flag.
    for (int r = 9; r >= 0; --r)
      for (int c = 9; c >= 0; --c) {
        if (type.footprint[r][c] & kCellAnchor) ar = r, ac = c;
        if (type.footprint[r][c] & kCellHouse) hr = r, hc = c;
      }
    // A missing flag would leave -1 here and turn the offsets below into nonsense.
    ASSERT_GE(ar, 0);
    ASSERT_GE(hr, 0);
    const Station* s = GetStation(AddStation(0, 25, 25, size));
    // Columns run along x and rows along y. With the anchor at row 1, column 1 and the house at
    // row 0, column 2, the house would lie at (26, 24).
    EXPECT_EQ(+s->house_x, 25 + hc - ac) << size;
    EXPECT_EQ(+s->house_y, 25 + hr - ar) << size;
  }
}

// Terrain around the house cell (25, 25) for the scenery rules.
class Scenery : public StationWorld {
 protected:
  // Returns the first terrain type of the class, so the cases can speak in classes. If there is
  // none, the test is marked as failed but goes on with type 0.
  static int TypeOfClass(int cls) {
    for (int t = 0; t < kTerrainTypeCount; ++t)
      if (TerrainTypeClass[t] == cls) return t;
    ADD_FAILURE() << "no terrain type of class " << cls;
    return 0;
  }
  static void Paint(int cls) {
    for (int y = 0; y < g_MapHeight; ++y)
      for (int x = 0; x < g_MapWidth; ++x) MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(TypeOfClass(cls)));
  }
  // Changes one cell only, so it must come after Paint, which overwrites the whole map.
  static void PaintAt(int x, int y, int cls) {
    MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(TypeOfClass(cls)));
  }
  // Vertex heights alternating by column give every cell a relief of step.
  static void Ridges(int step) {
    for (int y = 0; y < g_VertexGridHeight; ++y)
      for (int x = 0; x < g_VertexGridWidth; ++x)
        g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(x % 2 ? step : 0);
  }
  // Sets the flag on every cell, which tells the two cases with a ridge step of 20 and no water
  // apart: 1 with it, 8 without.
  static void Features() {
    for (int y = 0; y < g_MapHeight; ++y)
      for (int x = 0; x < g_MapWidth; ++x) MapCellAt(x, y)->b6 |= 0x04;
  }
};

// Several cases satisfy more than one rule and so pin down which is tried first. A ring is the
// distance from the house cell, so (27, 25) lies at ring 2.
TEST_F(Scenery, RulesInOrder) {
  struct Case {
    const char* what;
    void (*paint)();
    uint32_t kind;
  } cases[] = {
      {"flat land A", [] { Paint(3); }, 10},
      {"flat other land", [] { Paint(6); }, 8},
      {"class 1 at ring 1", [] { Paint(3), PaintAt(26, 25, 1); }, 0},
      {"class 1 at ring 1 beats water at ring 0", [] { Paint(3), PaintAt(26, 25, 1), PaintAt(25, 25, 18); }, 0},
      {"water at ring 2", [] { Paint(3), PaintAt(27, 25, 18); }, 5},
      {"water at ring 2, class 7 at ring 0", [] { Paint(3), PaintAt(27, 25, 18), PaintAt(25, 25, 7); }, 12},
      {"water and hills", [] { Paint(3), PaintAt(27, 25, 18), Ridges(20); }, 6},
      {"steep", [] { Paint(3), Ridges(30); }, 2},
      {"class 1 at ring 4", [] { Paint(3), PaintAt(29, 25, 1); }, 0},
      {"river at ring 3, even cell", [] { Paint(3), MapCellAt(28, 25)->b1 |= kCellRiver; }, 9},
      {"hills with features", [] { Paint(3), Ridges(20), Features(); }, 1},
      {"hills without features", [] { Paint(3), Ridges(20); }, 8},
      {"class 9 at ring 4", [] { Paint(3), PaintAt(25, 21, 9); }, 11},
  };
  for (const Case& c : cases) {
    // Terrain, heights and flags from the previous case would otherwise still be there.
    ASSERT_TRUE(WorldNew(50, 50));
    c.paint();
    EXPECT_EQ(StationComputeScenery(25, 25), c.kind) << c.what;
  }
  ASSERT_TRUE(WorldNew(50, 50));
  Paint(3);
  MapCellAt(25, 28)->b1 |= kCellRiver;
  // The coordinates add up to 51 here and to 50 in the river case of the table, so the same
  // feature gives 4 instead of 9.
  EXPECT_EQ(StationComputeScenery(25, 26), 4u) << "river, odd cell";
  // The cells around such a point lie outside the map too, and the result is the same as for flat
  // other land.
  EXPECT_EQ(StationComputeScenery(-20, -20), 8u) << "off the map";
}

std::vector<std::string> g_Calls;
// Has the signature of the trace hook. It keeps the call name and the first argument, here the
// train id, and drops the second.
void Record(const char* call, int32_t a, int32_t) { g_Calls.push_back(std::string(call) + " " + std::to_string(a)); }

// Adds trains with real stop arrays, which need freeing of their own, and unhooks the trace so
// that no later test records into g_Calls.
class Destroy : public StationWorld {
 protected:
  void TearDown() override {
    g_SimTrace = nullptr;
    // Stop arrays are freed with the world's pools, which a world clear does
    // not release as a whole.
    for (uint32_t t = PoolFirst(g_TrainPool); t; t = PoolNext(g_TrainPool, t)) FreeAndClear(&TrainStopArray(t));
    // Comes last, because the loop above still walks the train pool.
    StationWorld::TearDown();
  }
  // Each stop is inserted at its own index, so the route keeps the order of the vector.
  static uint32_t AddTrain(uint32_t owner, const std::vector<RouteStop>& stops) {
    uint32_t id;
    Train* t = NewRecord<Train>(g_TrainPool, &id);
    t->id = id;
    t->owner = owner;
    for (size_t i = 0; i < stops.size(); ++i) TrainAddStop(t, static_cast<int32_t>(i), &stops[i], 0, 0, 0, 0);
    return id;
  }
  // Lists the stations in route order, waypoints included, so a test can compare a whole route at
  // once.
  static std::vector<uint16_t> StopStations(uint32_t train) {
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < GetTrain(train)->stop_count; ++i) out.push_back(TrainGetStop(GetTrain(train), i)->station);
    return out;
  }
};

TEST_F(Destroy, RefundsOnceAndKeepsTheRecordDeleted) {
  const uint32_t owner = AddCompany(true);
  const uint32_t first = AddStation(owner, 10, 10, 0, 0, 50000);
  const uint32_t second = AddStation(owner, 30, 30, 0, 0, 70000);
  GetStation(second)->visited = 1;
  const double cash = CompanyBalanceItem(GetCompany(owner), kBalanceCash);
  EXPECT_EQ(StationAtTile(10, 10), GetStation(first));
  EXPECT_EQ(StationsCountLive(), 2);
  // The second call must change nothing. A repeated refund would show -100000, and the station
  // count would drop to 0.
  for (int call = 0; call < 2; ++call) {
    StationDestroy(GetStation(first), 0);
    EXPECT_EQ(+GetCompany(owner)->station_count, 1u) << call;
    EXPECT_DOUBLE_EQ(CompanyIncomeThisYear(GetCompany(owner), kIncomeConstruction), -50000.0) << call;
    EXPECT_DOUBLE_EQ(CompanyBalanceItem(GetCompany(owner), kBalanceStations), -50000.0) << call;
  }
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(GetCompany(owner), kBalanceCash), cash);
  // The pool slot stays in use, so ids held elsewhere still resolve; the deleted flag is what
  // look-ups and counts go by.
  EXPECT_TRUE(StationIsLive(first));
  EXPECT_EQ(+GetStation(first)->deleted, 1u);
  EXPECT_EQ(StationAtTile(10, 10), nullptr);
  EXPECT_EQ(MapCellAt(10, 10)->b6 & kCellStation, 0);
  EXPECT_EQ(+GetStation(first)->link_head, 0u);
  EXPECT_EQ(+GetBuilding(GetStation(first)->building)->link_head, 0u);
  EXPECT_EQ(StationsCountLive(), 1);
  EXPECT_EQ(StationsCountVisited(), 1);
  // The home passes to the company's remaining station, and becomes 0 once that one is gone too.
  EXPECT_EQ(+GetCompany(owner)->home_station, second);
  StationDestroy(GetStation(second), 0);
  EXPECT_EQ(+GetCompany(owner)->home_station, 0u);
  EXPECT_EQ(StationsCountVisited(), 0);
}

TEST_F(Destroy, InPlayTheStationLeavesEveryCellThatNamesIt) {
  const uint32_t owner = AddCompany(true);
  const uint32_t gone = AddStation(owner, 10, 10), kept = AddStation(owner, 30, 30);
  // Nodes away from the station's own cell, as a damaged file may hold them.
  for (auto at : {std::pair<int, int>{0, 0}, {45, 3}, {3, 45}, {30, 30}})
    CellObjectInsert(*MapCellAt(at.first, at.second), kCellObjectStation, gone);
  StationDestroy(GetStation(gone), 0);
  for (auto at : {std::pair<int, int>{0, 0}, {45, 3}, {3, 45}, {30, 30}, {10, 10}})
    EXPECT_FALSE(CellObjectContains(*MapCellAt(at.first, at.second), kCellObjectStation, gone)) << at.first << "," << at.second;
  // (30, 30) held nodes of both stations, so the removal must pick out the right one and leave the
  // other.
  EXPECT_EQ(StationAtTile(30, 30), GetStation(kept));
}

TEST_F(Destroy, RemovesEveryStopButWaypointsAndReplansComputerTrains) {
  const uint32_t human = AddCompany(true), computer = AddCompany(false);
  const uint32_t gone = AddStation(human, 10, 10), other = AddStation(human, 30, 30);
  auto stop = [](uint32_t station, bool waypoint) {
    RouteStop s{};
    s.station = static_cast<uint16_t>(station);
    s.flags = waypoint ? 0x08 : 0;
    s.waypoint_x = s.waypoint_y = 10;
    return s;
  };
  // Of the five stops only the waypoint and the stop at the other station survive, leaving two.
  const std::vector<RouteStop> route = {stop(gone, false), stop(gone, true), stop(other, false), stop(gone, false),
                                        stop(gone, false)};
  const uint32_t mine = AddTrain(human, route), theirs = AddTrain(computer, route);
  const uint32_t untouched = AddTrain(computer, {stop(other, false)});
  g_SimTrace = Record;
  StationDestroy(GetStation(gone), 0);
  for (uint32_t t : {mine, theirs}) EXPECT_EQ(StopStations(t), (std::vector<uint16_t>{uint16_t(gone), uint16_t(other)}));
  EXPECT_TRUE(TrainGetStop(GetTrain(mine), 0)->flags & 0x08);
  EXPECT_EQ(StopStations(untouched), std::vector<uint16_t>{uint16_t(other)});
  // From the first lost stop (the last one) on, after each examined stop;
  // losing the current stop (the first) makes the next one current, which
  // validates too.
  std::vector<std::string> want;
  // Five examined stops give five validations, and the loss of the current stop adds the sixth.
  for (int i = 0; i < 6; ++i) want.push_back("TrainValidateRoute " + std::to_string(mine));
  for (int i = 0; i < 5; ++i) {
    // The stops are examined from last to first, so the extra validation belongs to the fifth
    // round and comes before that round's replanning.
    if (i == 4) want.push_back("TrainValidateRoute " + std::to_string(theirs));
    want.push_back("AiReplanTrainRoute " + std::to_string(theirs));
    want.push_back("TrainValidateRoute " + std::to_string(theirs));
  }
  // The list also proves that the untouched train is neither validated nor replanned.
  EXPECT_EQ(g_Calls, want);
  // The list is global and would carry over into a repeated run of the test.
  g_Calls.clear();
}

TEST_F(Stations, LookUpsAndCounts) {
  const uint32_t a = AddCompany(true), b = AddCompany(true), homeless = AddCompany(true);
  const uint32_t s = AddStation(a, 10, 10);
  const uint32_t stray = AddStation(0, 20, 20);
  // Set after the stations: making a station regroups the networks.
  GetCompany(b)->home_network = 7;
  GetStation(s)->network = 7;
  GetStation(stray)->network = 0;
  struct Case {
    uint32_t station, company;
    int is;
  } cases[] = {{s, a, 1}, {s, b, 1}, {s, homeless, 0}, {stray, homeless, 0}, {stray, 0, 1}, {s, 99, 0}};
  for (const Case& c : cases) EXPECT_EQ(StationIsOfCompany(GetStation(c.station), c.company), c.is) << c.station << "/" << c.company;

  AssignStationNetworks(kNetOwnVersion);  // no track: every live station is a network of its own
  EXPECT_EQ(StationNetworkSize(GetStation(s)), 1);
  GetStation(s)->network = 250;  // past the highest network
  EXPECT_EQ(StationNetworkSize(GetStation(s)), 0);

  Station* r = GetStation(s);
  // Every counter gets a non-zero value, so one left uncleared would make the sum below non-zero.
  r->revenue_in = 5, r->revenue_out = 6, r->lots_produced = 7, r->lots_shipped = 8, r->lots_received = 9;
  r->visited = 1;
  StationClearCounters(r);
  EXPECT_EQ(r->revenue_in + r->revenue_out + r->lots_produced + r->lots_shipped + r->lots_received, 0);
  // The visited mark is not a counter and has to survive the clearing.
  EXPECT_EQ(+r->visited, 1);
}

}  // namespace
