/*
 * Checks how a train's stop list reacts to being added to, cut, copied, validated and measured,
 * and what each change does to the stop the train is heading for. The fixture supplies one
 * company, three stations and a train with an empty route; the tests edit that route through the
 * train functions and read it back with TrainGetStop. Some tests install a trace hook that
 * collects calls in a global list. The game options used here are globals too, so the teardown
 * clears them, and a test that needs a fresh train halfway runs TearDown and SetUp itself.
 */
#include "sim/trains/train_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_version.h"
#include "tests/support/older_peer.h"
#include "scenario/game_file_header.h"
#include "sim/trains/engine_model.h"
#include "sim/clock/sim_trace.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_move.h"
#include "tests/sim/stations/delivery_world.h"
#include "world/state/game_data_access.h"
#include "world/map/map_grid.h"

namespace {

std::vector<std::string> g_Calls;
// Has the signature of the g_SimTrace hook. It keeps the call's name and first argument, here the
// train id, and drops the second, so the expected strings read like "TrainValidateRoute 1".
void Record(const char* call, int32_t a, int32_t) { g_Calls.push_back(std::string(call) + " " + std::to_string(a)); }

// The stations are a at (32, 5), b at (2, 40) and c at (2, 5), created in that order. Both the
// positions and the order matter: the route length test works from the distances, and the first
// route test from which stations come first.
class TrainRoute : public DeliveryWorld {
 protected:
  void SetUp() override {
    DeliveryWorld::SetUp();
    owner = AddDeliveryCompany(true);
    a = AddStation(owner, 32, 5);
    b = AddStation(owner, 2, 40);
    c = AddStation(owner, 2, 5);
    train = AddTrain(owner);
    g_Calls.clear();
  }
  void TearDown() override {
    // The hook goes first, so that nothing the base teardown does is recorded. The options are
    // cleared here rather than in the tests because a failed ASSERT leaves a test early.
    g_SimTrace = nullptr;
    cdv_test::PlayWithOlderPeer(0);
    FileHeaderBlock()[kHeaderFixedConsist] = 0;
    FileHeaderBlock()[kHeaderMapOption1 + 2] = 0;
    g_GameFileHeader.alternate_economy = 0;
    DeliveryWorld::TearDown();
  }
  // Looks the train up by id at each use, so it stays right after a test has rebuilt the world and
  // the id has changed.
  Train* T() { return GetTrain(train); }
  static RouteStop Stop(uint32_t station, std::initializer_list<uint8_t> cars = {}, uint8_t flags = 0) {
    RouteStop s{};
    s.station = static_cast<uint16_t>(station);
    s.flags = flags;
    // car_count serves as the write index and ends as the length. Nothing checks it against the
    // size of car_list, so callers must keep their lists short.
    for (uint8_t k : cars) s.car_list[s.car_count++] = k;
    return s;
  }
  static RouteStop Waypoint(int x, int y) {
    RouteStop s{};
    s.flags = kStopWaypoint;
    s.waypoint_x = static_cast<uint16_t>(x);
    s.waypoint_y = static_cast<uint16_t>(y);
    return s;
  }
  // Appends, since the index equals the present count. A complete stop is handed over, so the
  // station and waypoint arguments stay 0; tests that pass nullptr use those instead.
  void Add(const RouteStop& s) { TrainAddStop(T(), T()->stop_count, &s, 0, 0, 0, 0); }
  // A waypoint built by Waypoint() shows up as 0 in this list, because its station field is never
  // set.
  std::vector<uint16_t> Stations(uint32_t id) {
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < GetTrain(id)->stop_count; ++i) out.push_back(TrainGetStop(GetTrain(id), i)->station);
    return out;
  }
  uint32_t owner = 0, a = 0, b = 0, c = 0, train = 0;
};

// With a, b, c and current stop 2 the train heads for c. Inserting at 2 pushes c to index 3, so
// the current index must follow it; left at 2, as with version 9004, it names the inserted b.
TEST_F(TrainRoute, AddingAtOrBeforeTheCurrentStopKeepsHeadingForIt) {
  struct Case {
    int version;
    int32_t at;
    int8_t current;
  } cases[] = {
      {9012, 2, 3}, {9005, 2, 3}, {9004, 2, 2},  // older peers did not move it
      {9012, 3, 2},                              // after the current stop
      {9012, 0, 3},
      {9012, 7, 3},                              // out of range: at the front
      {9012, -1, 3},
  };
  for (const Case& k : cases) {
    TearDown();
    SetUp();
    // Must come after the restart, because TearDown sets the peer version back to 0.
    cdv_test::PlayWithOlderPeer(k.version);
    for (uint32_t s : {a, b, c}) Add(Stop(s));
    T()->current_stop = 2;
    TrainAddStop(T(), k.at, nullptr, b, 0, 0, 0);
    EXPECT_EQ(+T()->stop_count, 4) << k.version << " " << k.at;
    EXPECT_EQ(+T()->current_stop, k.current) << k.version << " " << k.at;
    // Index 3 equals the count and is still valid: it appends. Both 7 and -1 fall outside 0..3 and
    // land at the front.
    const uint32_t where = k.at >= 0 && k.at <= 3 ? static_cast<uint32_t>(k.at) : 0;
    EXPECT_EQ(+TrainGetStop(T(), where)->station, b) << k.at;
  }
}

TEST_F(TrainRoute, TheFirstStopBecomesCurrentAndValidates) {
  g_SimTrace = Record;
  g_GameState.clock = 777777;
  // Leftovers of an earlier trip, each different from the value expected below, so the checks
  // prove that the first stop resets them.
  T()->trip_time_factor = 0.75f;
  T()->trip_cells = 50;
  T()->no_route = 1;
  TrainAddStop(T(), 0, nullptr, a, 0, 0, 0);
  EXPECT_EQ(+T()->stop_count, 1);
  EXPECT_EQ(+T()->current_stop, 0);
  EXPECT_EQ(g_Calls, std::vector<std::string>{"TrainValidateRoute " + std::to_string(train)});
  EXPECT_EQ(+T()->no_route, 0);
  EXPECT_EQ(+T()->trip_cells, 0);
  EXPECT_EQ(+T()->trip_time_factor, 2.0f);
  EXPECT_EQ(+T()->first_stop_departure, 777777u);
  EXPECT_EQ(+T()->last_stop_year, g_GameState.date.year);
  // A plain new first stop: no cars, options 0.
  EXPECT_EQ(+TrainGetStop(T(), 0)->car_count, 0);
  EXPECT_EQ(+TrainGetStop(T(), 0)->flags, 0);
  EXPECT_EQ(+T()->route_length, 0u) << "one stop has no legs";
}

TEST_F(TrainRoute, ANewStopTakesTheListAndOptionsOfTheStopBeforeIt) {
  Add(Stop(a, {0, 0, 2}, 0x90));
  Add(Stop(b, {6}, 0x20));
  // Inserted at 1: its predecessor is stop 0; at 0: the last stop.
  TrainAddStop(T(), 1, nullptr, c, 0, 0, 0);
  // The route is now a, c, b, so the stop before index 0 is b, going round the end. The new
  // waypoint takes b's car kind 6 and its flags 0x20, and the waypoint bit 0x08 makes that 0x28.
  TrainAddStop(T(), 0, nullptr, 0, 1, 7, 9);
  ASSERT_EQ(+T()->stop_count, 4);
  // The insertion at the front moved c from index 1 to 2.
  const RouteStop* mid = TrainGetStop(T(), 2);
  EXPECT_EQ(+mid->station, c);
  EXPECT_EQ(+mid->flags, 0x90);
  EXPECT_EQ(+mid->car_count, 3);
  EXPECT_EQ(+mid->car_list[2], 2);
  const RouteStop* wp = TrainGetStop(T(), 0);
  EXPECT_TRUE(StopIsWaypoint(wp));
  EXPECT_EQ(+wp->flags, 0x28);
  EXPECT_EQ(+wp->waypoint_x, 7);
  EXPECT_EQ(+wp->waypoint_y, 9);
  EXPECT_EQ(+wp->car_list[0], 6);
}

TEST_F(TrainRoute, FirstStopFromTheTemplateOrWithMapOptionThree) {
  g_GameState.stop_template = Stop(0, {3, 3}, 0x40);
  // A value that must not survive: the template gives cars and flags, while the station and
  // coordinates come from the call, even for a stop that is no waypoint.
  g_GameState.stop_template.waypoint_x = 99;
  FileHeaderBlock()[kHeaderFixedConsist] = 1;
  TrainAddStop(T(), 0, nullptr, a, 0, 4, 5);
  const RouteStop* s = TrainGetStop(T(), 0);
  EXPECT_EQ(+s->station, a);
  EXPECT_EQ(+s->car_count, 2);
  EXPECT_EQ(+s->car_list[1], 3);
  EXPECT_EQ(+s->flags, 0x40);
  EXPECT_EQ(+s->waypoint_x, 4);

  // The defaults under test apply to the first stop, so the second half needs an empty route. The
  // restart also clears the fixed consist option, leaving the map option alone in force.
  TearDown();
  SetUp();
  FileHeaderBlock()[kHeaderMapOption1 + 2] = 1;
  TrainAddStop(T(), 0, nullptr, a, 0, 0, 0);
  EXPECT_EQ(StopOptionB(TrainGetStop(T(), 0)), 3);
}

TEST_F(TrainRoute, AFullRouteRefusesAnotherStop) {
  // Even indices get b, so stop 0 is b. Had the refused c been inserted at the front, the last
  // check would find it there.
  for (uint32_t i = 0; i < kMaxRouteStops; ++i) Add(Stop(i % 2 ? a : b));
  ASSERT_EQ(+T()->stop_count, kMaxRouteStops);
  TrainAddStop(T(), 0, nullptr, c, 0, 0, 0);
  EXPECT_EQ(+T()->stop_count, kMaxRouteStops);
  EXPECT_EQ(+TrainGetStop(T(), 0)->station, b);
}

TEST_F(TrainRoute, SettingTheCurrentStop) {
  // Without stops nothing happens.
  TrainSetCurrentStop(T(), 0, 1);
  EXPECT_EQ(+T()->current_stop, -1);
  for (uint32_t s : {a, b, c}) Add(Stop(s));
  const uint32_t engine = AddUnit(train, g_EngineModels[0].engineVehicleType);
  GetTrainUnit(engine)->ring_index = 5;
  struct Case {
    int32_t index;
    int8_t current;
  } cases[] = {{2, 2}, {3, 0}, {1, 1}, {-4, 0}};
  for (const Case& k : cases) {
    T()->replan = 1;
    T()->trip_estimate = 40;
    T()->cached_load_minute = 12;
    TrainSetCurrentStop(T(), k.index, 0);
    EXPECT_EQ(+T()->current_stop, k.current) << k.index;
    EXPECT_EQ(+T()->replan, 0) << k.index;
    EXPECT_EQ(+T()->trip_estimate, 0) << k.index;
    EXPECT_EQ(+T()->cached_load_minute, 0u) << k.index;
    EXPECT_EQ(+GetTrainUnit(engine)->ring_index, 5) << k.index;  // units stay on their ring cells
  }
  // Already current: nothing happens.
  T()->replan = 1;
  TrainSetCurrentStop(T(), 0, 0);
  EXPECT_EQ(+T()->replan, 1);
}

TEST_F(TrainRoute, ValidationDropsWaypointsWithoutTrackButKeepsStations) {
  const uint32_t piece = PoolAlloc(g_TrackPiecePool, nullptr);
  // Only this cell gets a track piece, so (10, 10) is the one waypoint that validation can keep.
  MapCellAt(10, 10)->track_piece = static_cast<uint16_t>(piece);
  Add(Stop(a));
  Add(Waypoint(10, 10));
  Add(Waypoint(11, 10));  // never had track
  Add(Stop(b));
  Add(Waypoint(80, 80));  // off the map
  // Station a has no track under its anchor either: station stops stay.
  const uint32_t engine = AddUnit(train, g_EngineModels[0].engineVehicleType);
  (void)engine;
  T()->current_stop = 3;
  // No ring set up: nothing is examined.
  TrainValidateRoute(T());
  EXPECT_EQ(+T()->stop_count, 5);
  // Ring fields set by hand, enough for validation to examine the stops of a train that was never
  // really placed.
  T()->ring_allocated = 1;
  T()->ring_count = 4;
  T()->on_map = 1;
  T()->no_route = 1;
  TrainValidateRoute(T());
  // The 0 is the waypoint at (10, 10). Dropping (11, 10) from index 2 moves b from 3 to 2, and the
  // current stop moves with it.
  EXPECT_EQ(Stations(train), (std::vector<uint16_t>{uint16_t(a), 0, uint16_t(b)}));
  EXPECT_EQ(+T()->current_stop, 2) << "still heading for b";
  EXPECT_EQ(+T()->no_route, 0);
  // The track goes: the last waypoint goes at the next validation.
  MapCellAt(10, 10)->track_piece = 0;
  TrainValidateRoute(T());
  EXPECT_EQ(Stations(train), (std::vector<uint16_t>{uint16_t(a), uint16_t(b)}));
  // Off the map the ring is given up and nothing else happens.
  Add(Waypoint(12, 12));
  T()->on_map = 0;
  TrainValidateRoute(T());
  // These are a, b and the waypoint at (12, 12), which has no track and would have been dropped
  // with the train on the map.
  EXPECT_EQ(+T()->stop_count, 3);
  EXPECT_EQ(+T()->ring_allocated, 0u);
}

TEST_F(TrainRoute, RemovingStops) {
  for (uint32_t s : {a, b, c}) Add(Stop(s));
  T()->current_stop = 1;
  TrainRemoveStop(T(), 0);  // before the current one: the same stop stays current
  EXPECT_EQ(Stations(train), (std::vector<uint16_t>{uint16_t(b), uint16_t(c)}));
  EXPECT_EQ(+T()->current_stop, 0);
  TrainRemoveStop(T(), 1);
  TrainRemoveStop(T(), 0);  // the current and last stop
  EXPECT_EQ(+T()->stop_count, 0);
  EXPECT_EQ(+T()->current_stop, -1);
  EXPECT_EQ(+T()->halted, 1);
  EXPECT_EQ(+T()->halt_state, 7);
  EXPECT_EQ(TrainStopArray(train), nullptr);
  EXPECT_EQ(+T()->route_length, 0u);

  // Removing the current stop heads for the one after it (the first after
  // the last).
  for (uint32_t s : {a, b, c}) Add(Stop(s));
  T()->current_stop = 2;
  // Two stops remain, so index 2 is past the end and the train turns to stop 0.
  TrainRemoveStop(T(), 2);
  EXPECT_EQ(+T()->current_stop, 0);
}

TEST_F(TrainRoute, TheClipboardKeepsTwelveStops) {
  std::vector<uint16_t> want;
  for (int i = 0; i < 15; ++i) {
    // Each stop carries its own index as its car kind, so the checks can tell apart stops that
    // share a station.
    Add(Stop(i % 3 == 0 ? a : i % 3 == 1 ? b : c, {static_cast<uint8_t>(i)}));
    if (i < 12) want.push_back(static_cast<uint16_t>(i % 3 == 0 ? a : i % 3 == 1 ? b : c));
  }
  TrainCopyRoute(T());
  ASSERT_EQ(+g_GameState.route_clipboard_count, 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(+g_GameState.route_clipboard[i].station, want[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(+g_GameState.route_clipboard[i].car_list[0], i) << i;
  }
  // A train of one stop leaves the clipboard as it is.
  const uint32_t single = AddTrain(owner);
  const RouteStop one = Stop(c);
  TrainAddStop(GetTrain(single), 0, &one, 0, 0, 0, 0);
  TrainCopyRoute(GetTrain(single));
  EXPECT_EQ(+g_GameState.route_clipboard_count, 12u);
  EXPECT_EQ(+g_GameState.route_clipboard[0].station, a);
  // Two stops replace the start of it and the count.
  TrainAddStop(GetTrain(single), 1, &one, 0, 0, 0, 0);
  TrainCopyRoute(GetTrain(single));
  EXPECT_EQ(+g_GameState.route_clipboard_count, 2u);
  EXPECT_EQ(+g_GameState.route_clipboard[0].station, c);
}

TEST_F(TrainRoute, RouteLengthOverTheLegs) {
  Add(Stop(a));         // (32, 5)
  Add(Stop(b));         // (2, 40): 46 from a
  Add(Waypoint(2, 5));  // 35 from b, 30 back to a
  // The route is a closed loop. The leg from a to b spans 30 by 35 cells, about 46.1, counted as
  // 46; each of the three legs adds 8, giving 111 + 24 = 135. With two stops the same leg counts
  // out and back: 2 x 54 = 108.
  EXPECT_EQ(+T()->route_length, 46u + 35u + 30u + 3u * 8u);
  TrainRemoveStop(T(), 2);
  EXPECT_EQ(+T()->route_length, 2u * (46u + 8u));
}

TEST_F(TrainRoute, FirstRouteOfANewTrain) {
  // The company's first two stations, cars of kind 0.
  TrainInitRoute(T(), 0);
  EXPECT_EQ(Stations(train), (std::vector<uint16_t>{uint16_t(a), uint16_t(b)}));
  const RouteStop* s = TrainGetStop(T(), 1);
  EXPECT_EQ(+s->car_count, 2);
  EXPECT_EQ(+s->car_list[0], 0);
  EXPECT_EQ(+s->car_list[1], 0);
  EXPECT_EQ(+s->flags, 0);
  EXPECT_EQ(+T()->current_stop, 0);

  // A copy of the source train's stops.
  const uint32_t copy = AddTrain(owner);
  TrainAddStop(T(), 2, nullptr, c, 0, 0, 0);
  TrainInitRoute(GetTrain(copy), train);
  EXPECT_EQ(Stations(copy), (std::vector<uint16_t>{uint16_t(a), uint16_t(b), uint16_t(c)}));

  // A company with one station gets a single stop; the alternate economy
  // runs cars of kind 38.
  const uint32_t lone = AddDeliveryCompany(true);
  const uint32_t home = AddStation(lone, 20, 20);
  g_GameFileHeader.alternate_economy = 1;
  const uint32_t single = AddTrain(lone);
  TrainInitRoute(GetTrain(single), 0);
  EXPECT_EQ(Stations(single), std::vector<uint16_t>{uint16_t(home)});
  EXPECT_EQ(+TrainGetStop(GetTrain(single), 0)->car_list[1], 38);

  // A company without stations runs between the pool's first two.
  const uint32_t none = AddTrain(AddDeliveryCompany(true));
  TrainInitRoute(GetTrain(none), 0);
  EXPECT_EQ(Stations(none), (std::vector<uint16_t>{uint16_t(a), uint16_t(b)}));
}

TEST_F(TrainRoute, ValidatingEveryRouteAndMarkingThemDirty) {
  const uint32_t second = AddTrain(owner);
  g_RoutesNeedValidation = 1;
  g_SimTrace = Record;
  TrainsValidateAllRoutes();
  // Both trains still have empty routes, yet each is validated once, in the order they were
  // created.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"TrainValidateRoute " + std::to_string(train),
                                               "TrainValidateRoute " + std::to_string(second)}));
  EXPECT_EQ(g_RoutesNeedValidation, 0);
  TrainsMarkRoutesDirty();
  EXPECT_EQ(+T()->replan, 1);
  EXPECT_EQ(+GetTrain(second)->replan, 1);
}

}  // namespace
