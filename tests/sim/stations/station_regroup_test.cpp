// With many stations, track building leaves the regrouping of station
// networks to the month's end; the month end must then regroup them.
#include <gtest/gtest.h>

#include "scenario/settings.h"
#include "sim/commands/command_queue.h"
#include "sim/clock/game_clock.h"
#include "tests/world/track/track_world.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/buildings/station_networks.h"

namespace {

// The fixture points globals at its own members and fills others that outlive it, so TearDown has
// to undo them before the next test runs.
class StationRegroup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_GameFileHeader.map_options, 0, sizeof g_GameFileHeader.map_options);
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
    CommandPoolsCreate();
    company = static_cast<int32_t>(world.AddCompany(true));
    GetCompany(company)->balance[0] = 1e7;
  }
  void TearDown() override {
    g_StationNetworksUpdateRequest = 0;
    CommandPoolsDestroy();
    g_GameSettings = nullptr;
  }
  // Makes a bare record without StationInit, so the station has no name, building or network. The
  // id is known only once the pool slot is taken, so it is written afterwards.
  uint32_t AddStation(int32_t x, int32_t y) {
    Station s{};
    const uint32_t id = PoolAlloc(g_StationPool, &s);
    Station* st = GetStation(id);
    st->id = id;
    st->owner = static_cast<uint32_t>(company);
    st->x = x;
    st->y = y;
    return id;
  }
  TrackWorld world;
  GameSettings settings_{};
  int32_t company = 0;
};

}  // namespace

TEST_F(StationRegroup, TrackBetweenTwoNetworksOfTwentyStationsJoinsThemAtTheMonthEnd) {
  const uint32_t west = AddStation(10, 10), east = AddStation(20, 10);
  // These stand at x = 2, 4, ... 36 on row 40, away from the track on row 10. They only raise the
  // count to 20.
  for (int32_t i = 0; i < 18; ++i) AddStation(2 + 2 * i, 40);
  ASSERT_EQ(PoolUsedCount(g_StationPool), 20u);
  ASSERT_EQ(BuildTrack(company, 10, 10, 14, 10, -1, -1, 0, 1, 0, 0), 1);
  ASSERT_EQ(BuildTrack(company, 16, 10, 20, 10, -1, -1, 0, 1, 0, 0), 1);
  UpdateStationNetworks();
  // Cleared so that a request seen later can only come from the track built below.
  g_StationNetworksUpdateRequest = 0;
  ASSERT_NE(+GetStation(west)->network, +GetStation(east)->network);

  // The gap closed: too many stations to regroup at once.
  ASSERT_EQ(BuildTrack(company, 14, 10, 16, 10, -1, -1, 0, 1, 0, 0), 1);
  EXPECT_NE(+GetStation(west)->network, +GetStation(east)->network);

  // 1870 is not a leap year, so this is the last minute of February. The clock is then derived
  // from the same date to keep the two in step.
  SetDateRecord(&g_GameState.date, 1870, 2, 28, 23, 59);
  g_GameState.clock = static_cast<uint32_t>(DateRecordToMinutes(g_GameState.date));
  EndOfMonth();
  EXPECT_EQ(+GetStation(west)->network, +GetStation(east)->network);
  // Only west and east may be joined; the 18 filler stations must stay out of their network.
  EXPECT_EQ(StationNetworkStations(+GetStation(west)->network), 2);
  EXPECT_EQ(g_StationNetworksUpdateRequest, 0);
}
