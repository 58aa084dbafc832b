#include "world/track/track_route.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "economy/ai/ai_players.h"
#include "scenario/game_file_header.h"
#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/map/vertex_heights.h"

namespace {

// Directions: 0 north, 1 north-east, 2 east ... 7 north-west.
constexpr uint8_t kEastWest = 0x44, kNorthSouth = 0x11, kRising = 0x22, kFalling = 0x88;

void SetTrack(int32_t x, int32_t y, uint8_t exits, int32_t owner = 0) {
  CreateTrackPiece(TrackWorld::Cell(x, y), exits, 0, 0, owner, 1);
}

// Rows of the map from (x0, y0): '~' water, 'r' river, 'h' a house, track
// '-' east-west, '|' north-south, '/' north-east to south-west, '\' north-west
// to south-east (of the given owner); anything else plain land.
void Draw(int32_t x0, int32_t y0, std::initializer_list<const char*> rows, int32_t owner = 0) {
  TrackWorld::Paint(x0, y0, rows);
  int32_t y = y0;
  for (const char* row : rows) {
    for (int32_t x = x0; *row; ++row, ++x) {
      const uint8_t exits = *row == '-' ? kEastWest : *row == '|' ? kNorthSouth : *row == '/' ? kRising
                            : *row == '\\' ? kFalling : 0;
      if (exits) SetTrack(x, y, exits, owner);
    }
    ++y;
  }
}

// A route record owned by the test; filled with earlier entries of a
// train's ring when asked.
struct Record {
  RouteSearch route;
  Record() = default;
  explicit Record(int32_t capacity, std::initializer_list<std::pair<int, int>> cells = {}) {
    RouteSearchAlloc(&route, capacity);
    for (auto [x, y] : cells) {
      route.head = (route.head + 1) % capacity;
      ++route.count;
      route.xs[route.head] = static_cast<uint16_t>(x);
      route.ys[route.head] = static_cast<uint16_t>(y);
      route.back[route.head] = 6;
      route.forward[route.head] = 2;
      route.flags[route.head] = 0;
    }
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  ~Record() { RouteSearchFree(&route); }
};

struct Entry {
  int x, y, back, forward;
  uint16_t flags;
  bool operator==(const Entry& o) const {
    return x == o.x && y == o.y && back == o.back && forward == o.forward && flags == o.flags;
  }
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.x << "," << e.y << " back " << e.back << " forward " << e.forward << " flags " << e.flags
            << ")";
}

Entry EntryAt(const RouteSearch& r, int32_t i) { return {r.xs[i], r.ys[i], r.back[i], r.forward[i], r.flags[i]}; }
// The entries in slot order (the records here never wrap).
std::vector<Entry> EntriesOf(const RouteSearch& r) {
  std::vector<Entry> out;
  for (int32_t i = 0; i < r.count; ++i) out.push_back(EntryAt(r, i));
  return out;
}

constexpr uint16_t TB = kRouteFlagTurnBack, PE = kRouteFlagPathEnd;

struct BuildResult {
  int32_t found, cost, extra, length, newCells;
  std::vector<int32_t> cellCosts;
};

// A build-mode search as track building runs it: its own route record, 9999
// entries, cell costs and new cells.
BuildResult Build(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide = -1, int32_t goalSide = -1,
                  int32_t company = 0) {
  RouteSearch route;
  BuildResult r{};
  r.length = -7;
  int32_t* costs = nullptr;
  r.found = TrackBuildRoute(x0, y0, x1, y1, &route, 9999, 1, 0, &r.length, startSide, goalSide, company, &r.cost,
                            &r.extra, 0, &costs, 0, 0, &r.newCells);
  if (r.found) r.cellCosts.assign(costs, costs + route.count);
  std::free(costs);
  RouteSearchFree(&route);
  return r;
}

// Every cell of a route turns by at most 45 degrees.
void ExpectGentleBends(const RouteSearch& r) {
  for (int32_t i = 0; i < r.count; ++i) {
    const int32_t turn = (r.forward[i] - r.back[i] + 4 + 8) & 7;
    EXPECT_TRUE(turn == 0 || turn == 1 || turn == 7) << EntryAt(r, i);
  }
}

class TrackRoute : public testing::Test {
 protected:
  void SetUp() override { ResetRouteSearchSettings(); }
  void TearDown() override { g_TrackSingleTrack = 0; }
  TrackWorld world_;
};

TEST_F(TrackRoute, ExistingTrackJoinsCellsOnlyWithGentleBends) {
  Draw(10, 10, {"-----"});
  SetTrack(15, 10, 0x48);  // west and south-east
  Draw(16, 11, {"\\", ".\\"});
  SetTrack(20, 20, 0x50);  // west and south: a right angle no train takes
  Draw(19, 20, {"-"});
  Draw(20, 21, {"|"});
  EXPECT_EQ(TrackRouteExists(10, 10, 14, 10), 1);
  EXPECT_EQ(TrackRouteExists(14, 10, 10, 10), 1);
  EXPECT_EQ(TrackRouteExists(10, 10, 17, 12), 1);
  EXPECT_EQ(TrackRouteExists(19, 20, 20, 21), 0);
  SetTrackDirections(TrackWorld::Cell(12, 10), 0, 0, 1);
  EXPECT_EQ(TrackRouteExists(10, 10, 14, 10), 0);
  EXPECT_EQ(TrackRouteExists(13, 10, 17, 12), 1);
}

TEST_F(TrackRoute, TrainRouteIsAppendedToTheRing) {
  Draw(10, 10, {"-----"});
  struct Case {
    const char* what;
    int32_t ring;  // -1 no record yet, else the entries of (10, 10) already in it
    int32_t skipStart, stopAtStart;
    int32_t length;
    std::vector<Entry> entries;
  };
  const Case cases[] = {
      {"a record not in use: its first entry turns back", -1, 0, 0, 5,
       {{10, 10, 6, 2, TB}, {11, 10, 6, 2, 0}, {12, 10, 6, 2, 0}, {13, 10, 6, 2, 0}, {14, 10, 6, 2, TB | PE}}},
      {"an empty ring", 0, 0, 0, 5,
       {{10, 10, 6, 2, 0}, {11, 10, 6, 2, 0}, {12, 10, 6, 2, 0}, {13, 10, 6, 2, 0}, {14, 10, 6, 2, TB | PE}}},
      {"the start already in the ring", 1, 1, 0, 4,
       {{10, 10, 6, 2, 0}, {11, 10, 6, 2, 0}, {12, 10, 6, 2, 0}, {13, 10, 6, 2, 0}, {14, 10, 6, 2, TB | PE}}},
      {"ending at the start: the start ends the path", 1, 1, 1, 5,
       {{10, 10, 6, 2, 0}, {10, 10, 6, 2, PE}, {11, 10, 6, 2, 0}, {12, 10, 6, 2, 0}, {13, 10, 6, 2, 0},
        {14, 10, 6, 2, TB | PE}}},
  };
  for (const Case& c : cases) {
    Record none, empty(32), started(32, {{10, 10}});
    Record& record = c.ring == -1 ? none : c.ring == 0 ? empty : started;
    int32_t length = -1;
    EXPECT_EQ(TrackBuildRoute(10, 10, 14, 10, &record.route, 9999, 0, c.skipStart, &length, -1, -1, 0, nullptr,
                              nullptr, c.stopAtStart, nullptr, 0, 0, nullptr),
              1)
        << c.what;
    EXPECT_EQ(length, c.length) << c.what;
    EXPECT_EQ(record.route.capacity, 32) << c.what;
    EXPECT_EQ(EntriesOf(record.route), c.entries) << c.what;
  }
}

TEST_F(TrackRoute, FullRingTakesOnlyItsFreeEntries) {
  Draw(10, 10, {"-----"});
  Record ring(32);
  ring.route.count = 30;
  ring.route.head = 29;
  int32_t length = 0;
  EXPECT_EQ(TrackBuildRoute(10, 10, 14, 10, &ring.route, 9999, 0, 0, &length, -1, -1, 0, nullptr, nullptr, 0,
                            nullptr, 0, 0, nullptr),
            1);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(ring.route.count, 32);
  EXPECT_EQ(ring.route.head, 31);
  EXPECT_EQ(EntryAt(ring.route, 30), (Entry{10, 10, 6, 2, 0}));
  EXPECT_EQ(EntryAt(ring.route, 31), (Entry{11, 10, 6, 2, 0}));
  // maxEntries limits it too; a full ring takes nothing.
  Record small(32, {{10, 10}});
  TrackBuildRoute(10, 10, 14, 10, &small.route, 2, 0, 1, nullptr, -1, -1, 0, nullptr, nullptr, 0, nullptr, 0, 0,
                  nullptr);
  EXPECT_EQ(small.route.count, 3);
  EXPECT_EQ(TrackBuildRoute(10, 10, 14, 10, &ring.route, 9999, 0, 0, &length, -1, -1, 0, nullptr, nullptr, 0,
                            nullptr, 0, 0, nullptr),
            1);
  EXPECT_EQ(ring.route.count, 32);
}

// From A back to A over the dead end B: of the two equal routes (over W or
// over B) the one queued last is taken, and the turn at B is listed once in
// each direction.
TEST_F(TrackRoute, TrainTurnsBackAtThreeTimesTheCost) {
  Draw(9, 10, {"---"});
  Record record;
  int32_t length = 0;
  EXPECT_EQ(TrackBuildRoute(10, 10, 10, 10, &record.route, 9999, 0, 0, &length, -1, -1, 0, nullptr, nullptr, 0,
                            nullptr, 0, 0, nullptr),
            1);
  EXPECT_EQ(length, 3);
  const std::vector<Entry> expected = {
      {10, 10, 6, 2, TB}, {11, 10, 6, 2, TB}, {11, 10, 2, 6, 0}, {10, 10, 2, 6, TB | PE}};
  EXPECT_EQ(EntriesOf(record.route), expected);
  // Train step costs: 2 along an edge, 3 across a corner, three times that
  // turning back, three times as much again on another company's track.
  const uint32_t own = TrackWorld::AddCompany(true), other = TrackWorld::AddCompany(true);
  SetTrack(30, 30, kEastWest, own);
  SetTrack(31, 30, kEastWest, other);
  TrackBuildRoute(30, 30, 31, 30, nullptr, 0, 0, 0, nullptr, -1, -1, own, nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
  EXPECT_EQ(RouteStepCost(30, 30, 2, 2), 2);
  EXPECT_EQ(RouteStepCost(30, 30, 3, 2), 3);
  EXPECT_EQ(RouteStepCost(30, 30, 6, 2), 6);
  EXPECT_EQ(RouteStepCost(31, 30, 2, 2), 6);
  EXPECT_EQ(RouteStepCost(31, 30, 1, 2), 9);
  EXPECT_EQ(RouteStepCost(31, 30, 6, 2), 18);
}

TEST_F(TrackRoute, TrainRulesForElectricTrackOccupiedStationsAndTerritories) {
  Draw(10, 10, {"-----"});
  const uint32_t company = TrackWorld::AddCompany(true);
  // The goal is a station.
  const uint32_t building = TrackWorld::AddBuilding(14, 10, 0, 2, 1);
  const uint32_t station = GetBuilding(building)->station;
  CellObjectInsert(*TrackWorld::Cell(14, 10), kCellObjectStation, station);
  TrackWorld::Cell(14, 10)->b2 &= static_cast<uint8_t>(~kCellBuilding);
  TrackWorld::Cell(14, 10)->b6 |= kCellStation;
  auto search = [&](int32_t needElectric, int32_t avoidOccupied, int32_t who) {
    return TrackBuildRoute(10, 10, 14, 10, nullptr, 0, 0, 0, nullptr, -1, -1, who, nullptr, nullptr, 0, nullptr,
                           needElectric, avoidOccupied, nullptr);
  };
  EXPECT_EQ(search(1, 0, 0), 0);
  for (int32_t x = 10; x <= 14; ++x) TrackWorld::Piece(x, 10)->flags |= kTrackElectrified;
  EXPECT_EQ(search(1, 0, 0), 1);
  TrackWorld::Piece(12, 10)->flags &= static_cast<uint8_t>(~kTrackElectrified);
  EXPECT_EQ(search(1, 0, 0), 0);

  GetStation(station)->flagged = 1;
  EXPECT_EQ(search(0, 1, 0), 1);  // only with the scenario's option
  g_GameFileHeader.map_options[2] = 1;
  EXPECT_EQ(search(0, 1, 0), 0);
  EXPECT_EQ(search(0, 1, static_cast<int32_t>(company)), 0);
  GetCompany(company)->chairman = 0;  // a computer company does not avoid them
  EXPECT_EQ(search(0, 1, static_cast<int32_t>(company)), 1);

  // Trains of a company without rights everywhere keep to territories with
  // train access.
  Company& c = *GetCompany(company);
  c.train_access_everywhere = 0;
  TrackWorld::Cell(12, 10)->territory = 5;
  c.territories[5].access = 0x0E;
  EXPECT_EQ(search(0, 0, static_cast<int32_t>(company)), 0);
  c.territories[5].access = 0x01;
  EXPECT_EQ(search(0, 0, static_cast<int32_t>(company)), 1);
  TrackWorld::Cell(14, 10)->territory = 6;
  c.territories[6].access = 0;
  EXPECT_EQ(search(0, 0, static_cast<int32_t>(company)), 0);  // the goal's territory
  EXPECT_EQ(search(0, 0, 0), 1);                                // no company: no restriction
}

TEST_F(TrackRoute, BuildRoutePricesEveryCell) {
  const uint64_t before = cdv_test::WorldContentHash();
  BuildResult r = Build(10, 10, 20, 10);
  EXPECT_EQ(r.found, 1);
  EXPECT_EQ(r.length, 11);
  EXPECT_EQ(r.newCells, 10);
  // Single track: 2000 a half piece, the two ends one half each.
  EXPECT_EQ(r.cost, 2 * 2000 + 9 * 4000);
  EXPECT_EQ(r.extra, 0);
  const std::vector<int32_t> costs = {2000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 2000};
  EXPECT_EQ(r.cellCosts, costs);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);  // a search changes nothing

  g_TrackSingleTrack = 0;
  EXPECT_EQ(Build(10, 10, 20, 10).cost, 2 * 3000 + 9 * 6000);
  // Existing single track of the route is free, and needs no new steps.
  g_TrackSingleTrack = 1;
  Draw(12, 10, {"---"});
  r = Build(10, 10, 20, 10);
  EXPECT_EQ(r.cost, 2 * 2000 + 6 * 4000);
  EXPECT_EQ(r.newCells, 8);

  // The computer companies' way: no route record, a cost only.
  int32_t cost = 0;
  EXPECT_EQ(TrackBuildRoute(10, 10, 20, 10, nullptr, 9999, 1, 0, nullptr, -1, -1, 0, &cost, nullptr, 0, nullptr, 1,
                            0, nullptr),
            1);
  EXPECT_EQ(cost, 2 * 2000 + 6 * 4000);
}

TEST_F(TrackRoute, HeadingPenaltiesAndBuildStepCosts) {
  struct Case {
    int32_t x1, y1;
    int32_t penalty[8];
  } cases[] = {
      {30, 10, {65, 59, 20, 59, 65, 170, 200, 170}},  // due east: bearing 90
      {10, 2, {20, 59, 65, 170, 200, 170, 65, 59}},   // due north
      {2, 10, {65, 170, 200, 170, 65, 59, 20, 59}},   // due west: bearing 270
  };
  for (const Case& c : cases) {
    Build(10, 10, c.x1, c.y1);
    for (int d = 0; d < 8; ++d) EXPECT_EQ(RouteHeadingPenalty[d], c.penalty[d]) << c.x1 << "," << c.y1 << " " << d;
  }
  Build(10, 10, 30, 10);
  const uint32_t other = TrackWorld::AddCompany(true);
  SetTrack(20, 20, kEastWest);
  SetTrack(21, 20, kEastWest);
  SetTrack(20, 22, kEastWest, other);
  SetTrack(21, 22, kEastWest, other);
  SetTrack(20, 24, kNorthSouth);
  SetTrack(21, 24, kNorthSouth);
  struct Step {
    int32_t x, y, d, heading, cost;
  } steps[] = {
      {10, 10, 2, 2, 40},   // straight towards the goal over empty land
      {10, 10, 3, 2, 94},   // a bend across a corner
      {10, 10, 6, 6, 220},  // away from the goal
      {20, 20, 2, 2, 20},   // along own track
      {20, 22, 2, 2, 80},   // along another company's track
      {20, 24, 2, 2, 40},   // own track that runs the other way: as empty land
  };
  for (const Step& s : steps) EXPECT_EQ(RouteStepCost(s.x, s.y, s.d, s.heading), s.cost) << s.x << "," << s.y;

  // Computer companies: a height step of 16 costs four times as much, of 8
  // the same.
  g_AiActingCounter = 1;
  SetVertexHeight(MapVertexIndex(11, 10), 16, 0);
  SetVertexHeight(MapVertexIndex(10, 12), 8, 0);
  EXPECT_EQ(RouteStepCost(10, 10, 2, 2), 160);
  EXPECT_EQ(RouteStepCost(11, 10, 6, 6), 880);
  EXPECT_EQ(RouteStepCost(10, 11, 4, 4), 85);
  g_AiActingCounter = 0;
  EXPECT_EQ(RouteStepCost(10, 10, 2, 2), 40);
}

TEST_F(TrackRoute, EveryFailureLeavesTheRecordAndReportsNoCost) {
  const uint32_t human = TrackWorld::AddCompany(true);
  struct Case {
    const char* what;
    int32_t x0, y0, x1, y1, buildMode;
    int32_t company;  // -1 the human company, -2 the restricted one
    int32_t needElectric;
    bool lengthCleared;  // the failure came after the length output was reset
  } cases[] = {
      {"start off the map", -1, 10, 20, 10, 1, 0, 0, false},
      {"goal off the map", 10, 10, 20, 50, 1, 0, 0, false},
      {"start on water", 5, 5, 20, 10, 1, 0, 0, false},
      {"goal on a house", 10, 10, 5, 7, 1, 0, 0, false},
      {"start without track rights", 10, 30, 20, 10, 1, -2, 0, false},
      {"company may not build at either end", 10, 10, 20, 10, 1, -1, 0, false},
      {"no route in the box", 10, 10, 40, 40, 1, 0, 0, true},
      {"train: no track", 10, 10, 20, 10, 0, 0, 0, true},
      {"train: end not electrified", 10, 20, 14, 20, 0, 0, 1, false},
      {"train: a gap in the track", 10, 20, 14, 20, 0, 0, 0, true},
  };
  TrackWorld::Paint(5, 5, {"~"});
  TrackWorld::Paint(5, 7, {"h"});
  TrackWorld::Paint(38, 38, {"hhhhh", "h...h", "h...h", "h...h", "hhhhh"});
  Draw(10, 20, {"--.--"});
  // A company restricted to territory 0 where the start lies in territory 3.
  const uint32_t restricted = TrackWorld::AddCompany(false);
  GetCompany(restricted)->track_access_everywhere = 0;
  GetCompany(restricted)->territories[3].access = 0;
  TrackWorld::Cell(10, 30)->territory = 3;
  // A human company with track elsewhere may only extend it.
  GetCompany(human)->track_cells = 5;
  g_GameState.option_flags[24] = g_GameState.option_flags[25] = 0;
  for (const Case& c : cases) {
    Record ring(8, {{1, 1}});
    const std::vector<Entry> before = EntriesOf(ring.route);
    const int32_t company = c.company == -1   ? static_cast<int32_t>(human)
                            : c.company == -2 ? static_cast<int32_t>(restricted)
                                              : c.company;
    int32_t length = 77, cost = 123, extra = 456;
    EXPECT_EQ(TrackBuildRoute(c.x0, c.y0, c.x1, c.y1, &ring.route, 9999, c.buildMode, 0, &length, -1, -1, company,
                              &cost, &extra, 0, nullptr, c.needElectric, 0, nullptr),
              0)
        << c.what;
    EXPECT_EQ(EntriesOf(ring.route), before) << c.what;
    EXPECT_EQ(cost, 0) << c.what;
    EXPECT_EQ(extra, 0) << c.what;
    EXPECT_EQ(length, c.lengthCleared ? 0 : 77) << c.what;
    EXPECT_EQ(g_RouteSearchScope.goalX, -1) << c.what;
    EXPECT_EQ(g_RouteSearchScope.company, 0) << c.what;
  }
}

TEST_F(TrackRoute, SidesAtStartAndGoalAndGentleBendsAroundObstacles) {
  TrackWorld::Paint(15, 7, {"h", "h", "h", "h", "h", "h", "h"});
  struct Case {
    int32_t startSide, goalSide;
  } cases[] = {{-1, -1}, {0, -1}, {-1, 0}, {1, 3}};
  for (const Case& c : cases) {
    Record record;
    RouteSearch& route = record.route;
    ASSERT_EQ(TrackBuildRoute(10, 10, 20, 10, &route, 9999, 1, 0, nullptr, c.startSide, c.goalSide, 0, nullptr,
                              nullptr, 0, nullptr, 0, 0, nullptr),
              1)
        << c.startSide << "/" << c.goalSide;
    ExpectGentleBends(route);
    const Entry first = EntryAt(route, 0), goal = EntryAt(route, route.count - 1);
    EXPECT_EQ(first.x * 100 + first.y, 1010);
    EXPECT_EQ(goal.x * 100 + goal.y, 2010);
    if (c.startSide != -1) {
      EXPECT_EQ(first.forward & 3, c.startSide & 3);
    }
    if (c.goalSide != -1) {
      EXPECT_EQ(goal.back & 3, c.goalSide & 3);
    }
    for (int32_t i = 0; i < route.count; ++i)
      EXPECT_EQ(TrackWorld::Cell(route.xs[i], route.ys[i])->b2 & kCellBuilding, 0) << EntryAt(route, i);
  }
  // Line mode lays straight lines only.
  g_TrackLineMode = 1;
  EXPECT_EQ(Build(10, 20, 20, 20).found, 1);
  EXPECT_EQ(Build(10, 20, 20, 22).found, 0);
}

// A box whose ends lie more than 6 cells inside the map stays 3 cells clear
// of the edges; near the edge it reaches it.
TEST_F(TrackRoute, SearchBoxKeepsClearOfTheEdgesOnlyAwayFromThem) {
  TrackWorld::Paint(3, 20, {"hhhhhhhhhhhhh"});
  EXPECT_EQ(Build(7, 10, 7, 30).found, 0);
  EXPECT_EQ(Build(6, 10, 6, 30).found, 1);
}

TEST_F(TrackRoute, RiverBridgesOfKnownTypesOnly) {
  for (int32_t y = 0; y < g_MapHeight; ++y) TrackWorld::SetRiver(15, y);
  struct Case {
    int32_t bridgeType, x1;
    int32_t found, cost;
  } cases[] = {
      {2, 20, 1, 2 * 2000 + 6 * 4000 + 200000},  // ramps free, the span at the table price
      {1, 20, 1, 2 * 2000 + 6 * 4000 + 60000},
      {0, 20, 0, 0},  // no such bridge
      {5, 20, 0, 0},
      {2, 15, 0, 0},  // a route may not end on the span
      {0, 14, 1, 2000 + 3 * 4000 + 2000},  // before the river the type does not matter
  };
  for (const Case& c : cases) {
    g_TrackBridgeType = c.bridgeType;
    const BuildResult r = Build(10, 10, c.x1, 10);
    EXPECT_EQ(r.found, c.found) << c.bridgeType << " to " << c.x1;
    EXPECT_EQ(r.cost, c.cost) << c.bridgeType << " to " << c.x1;
  }
}

TEST_F(TrackRoute, TrackAllowanceAndCellCounts) {
  const uint32_t company = TrackWorld::AddCompany(false);
  GetCompany(company)->track_cells_remaining = 3;
  g_GameFileHeader.map_options[3] = 1;
  RouteSearch route;
  int32_t* costs = nullptr;
  int32_t cost = -1, newCells = 0;
  EXPECT_EQ(TrackBuildRoute(10, 10, 14, 10, &route, 9999, 1, 0, nullptr, -1, -1, static_cast<int32_t>(company), &cost,
                            nullptr, 0, &costs, 0, 0, &newCells),
            0);
  EXPECT_EQ(TrackAllowanceExceeded, 1);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(route.allocated, 0u);
  ASSERT_NE(costs, nullptr);  // handed out before the route failed: the caller frees it
  std::free(costs);
  costs = nullptr;
  GetCompany(company)->track_cells_remaining = 4;
  EXPECT_EQ(TrackBuildRoute(10, 10, 14, 10, &route, 9999, 1, 0, nullptr, -1, -1, static_cast<int32_t>(company), &cost,
                            nullptr, 0, &costs, 0, 0, &newCells),
            1);
  EXPECT_EQ(newCells, 4);
  EXPECT_EQ(TrackAllowanceExceeded, 1);  // never cleared by a search
  std::free(costs);
  RouteSearchFree(&route);

  // Cells of a train route, and those on another owner's track.
  const uint32_t other = TrackWorld::AddCompany(false);
  Draw(10, 20, {"--"}, static_cast<int32_t>(company));
  Draw(12, 20, {"--"}, static_cast<int32_t>(other));
  Draw(14, 20, {"-"}, static_cast<int32_t>(company));
  RouteCountOwner = static_cast<int32_t>(company);
  RouteCellCount = RouteForeignCellCount = 99;
  EXPECT_EQ(TrackRouteExists(10, 20, 14, 20), 1);
  EXPECT_EQ(RouteCellCount, 4);  // every cell but the start
  EXPECT_EQ(RouteForeignCellCount, 2);
}

// A serpent of track over a 500 x 500 map: a route far longer than the
// 5000 entries working arrays once held.
// The goal estimate of the build search's floors never falls by more than a
// step costs (so it stays under the cost of every way to the goal), on a
// grid of own track with a curve at each crossing (sparse diagonal track,
// which the estimate counts gap by gap), stray diagonal pieces of two
// owners, a lake and a river, for routes in every direction.
TEST_F(TrackRoute, GoalEstimateFallsByAtMostAStepOnSparseOwnTrack) {
  const uint32_t company = TrackWorld::AddCompany(false);
  for (int32_t line = 3; line < 40; line += 9)
    for (int32_t i = 1; i < 42; ++i) {
      for (auto [x, y, exits] : {std::tuple<int32_t, int32_t, uint8_t>{i, line, kEastWest}, {line, i, kNorthSouth}}) {
        const TrackPiece* old = TrackWorld::Piece(x, y);
        SetTrack(x, y, static_cast<uint8_t>(exits | (old ? old->exits : 0)));
      }
    }
  for (int32_t y = 3; y < 40; y += 9)
    for (int32_t x = 3; x < 40; x += 9) {
      SetTrack(x - 1, y, static_cast<uint8_t>(kEastWest | 0x08));
      SetTrack(x, y + 1, static_cast<uint8_t>(kNorthSouth | 0x80));
    }
  SetTrack(17, 25, kRising, static_cast<int32_t>(company));
  SetTrack(26, 16, kFalling);
  SetTrack(33, 8, kRising);
  for (int32_t y = 14; y <= 17; ++y)
    for (int32_t x = 23; x <= 25; ++x) TrackWorld::SetWater(x, y);
  for (int32_t y = 20; y < 44; ++y) TrackWorld::SetRiver(31, y);
  const int32_t ends[][4] = {{6, 6, 40, 40},  {40, 40, 6, 6},  {6, 40, 40, 6}, {40, 6, 6, 40}, {5, 20, 41, 26},
                             {20, 5, 26, 41}, {41, 30, 7, 11}, {30, 41, 11, 7}, {8, 8, 9, 36}, {36, 9, 8, 8}};
  int32_t found = 0;
  for (const auto& e : ends)
    for (const int32_t who : {0, static_cast<int32_t>(company)}) {
      SCOPED_TRACE(testing::Message() << e[0] << "," << e[1] << " -> " << e[2] << "," << e[3] << " company " << who);
      found += Build(e[0], e[1], e[2], e[3], -1, -1, who).found;
      EXPECT_EQ(RouteSearchEstimateFaults(), 0);
    }
  EXPECT_GT(found, 15);
}

TEST(TrackRouteLong, RouteOfMoreThanSixThousandCells) {
  TrackWorld world(500);
  int32_t pieces = 0;
  auto put = [&](int32_t x, int32_t y, uint8_t exits) {
    SetTrack(x, y, exits);
    ++pieces;
  };
  const int32_t rows = 14;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t y = 5 + 3 * r;
    const bool last = r == rows - 1;
    for (int32_t x = 5; x <= 494; ++x) {
      uint8_t exits = kEastWest;
      if (r % 2 == 0 && x == 494 && !last) exits = 0x48;  // west and south-east
      if (r % 2 == 1 && x == 494) exits = 0x42;             // north-east and west
      if (r % 2 == 1 && x == 5 && !last) exits = 0x24;      // east and south-west
      if (r > 0 && r % 2 == 0 && x == 5) exits = 0x84;      // north-west and east
      put(x, y, exits);
    }
    if (last) break;
    if (r % 2 == 0) {
      put(495, y + 1, 0x90);
      put(495, y + 2, 0x21);
    } else {
      put(4, y + 1, 0x12);
      put(4, y + 2, 0x09);
    }
  }
  const int32_t goalY = 5 + 3 * (rows - 1);
  EXPECT_EQ(TrackRouteExists(5, 5, 5, goalY), 1);
  RouteSearch ring;
  int32_t length = 0;
  EXPECT_EQ(TrackBuildRoute(5, 5, 5, goalY, &ring, 9999, 0, 0, &length, -1, -1, 0, nullptr, nullptr, 0, nullptr, 0,
                            0, nullptr),
            1);
  EXPECT_GT(pieces, 6000);
  EXPECT_EQ(length, pieces);
  EXPECT_EQ(ring.count, 32);
  RouteSearchFree(&ring);
}

}  // namespace
