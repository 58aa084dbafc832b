// The six scenario corrections: each applies only to the world matching its
// row, and only where every peer of a session applies it alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "net/net_players.h"
#include "net/net_version.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/legacy/legacy_repairs.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"
#include "world/towns/city.h"

namespace {

// Builds blank worlds that each match one scenario correction, runs the corrections and looks for
// the changes they should make. A row pairs the steps that make its world with a check of the
// result, and the tests repeat those steps whenever they need a fresh world. The session's peers
// are set separately and must be in place before ScenarioCorrectionsApply or LocomotiveYearRepair
// is called, since the outcome of both depends on the peers' versions.
void Peers(int count, int version) {
  NetClearPlayers();
  // Every peer runs the program of that version (0: this one's).
  NetPlayer record{};
  record.program_version = version ? static_cast<uint32_t>(version) : kNetOwnVersion;
  for (uint32_t id = 1; id <= static_cast<uint32_t>(count); ++id) {
    record.id = id;
    NetAddPlayer(reinterpret_cast<const uint8_t*>(&record));
  }
}

// A world of the size with the counts, the year, `events` blank events and
// `cities` blank cities.
void World(int32_t w, int32_t h, uint32_t players, uint32_t companies, uint16_t year, int events, int cities) {
  ASSERT_TRUE(WorldNew(w, h));
  g_GameState.player_count = players;
  g_GameState.company_count = companies;
  g_GameState.date.year = year;
  // In a new world the ids count up from 1, so the 28 events of row 1 make Ev(28) the last one.
  for (int i = 0; i < events; ++i) {
    EventRecord e;
    EventInit(&e);
    PoolAlloc(g_EventPool, &e);
  }
  City blank{};
  for (int i = 0; i < cities; ++i) PoolAlloc(g_CityPool, &blank);
}

EventRecord* Ev(uint32_t id) { return GetEvent(id); }

// The tests find rows by position, so the order in Rows() matters: index 3 is the row named 4.
struct Row {
  const char* name;
  std::function<void()> make;    // the matching world
  std::function<bool()> applied;  // its changes are there
};

std::vector<Row> Rows() {
  return {
      {"1",
       [] {
         World(350, 350, 3, 3, 1850, 28, 0);
         Ev(28)->scope_companies = 1;
         Ev(28)->for_human_companies = 0;
         Ev(28)->effects[0][50] = 5;
         // Set so that its clearing shows; a 0 here would let the check pass with no correction
         // made.
         Ev(28)->fire_once = 1;
       },
       [] { return Ev(28)->fire_once == 0; }},
      {"2",
       [] {
         World(400, 300, 5, 2, 1860, 24, 0);
         Ev(24)->effects[0][249] = 100;
         Ev(24)->trigger_type = 3;
       },
       [] {
         return Ev(24)->trigger_type == 0 && Ev(14)->trigger_type == 0 &&
                EventTextsOf(14)->condition == "GameYear>=1886" &&
                EventTextsOf(24)->condition == "CompanyIndustryProfitsLastYear>=1000000";
       }},
      {"3",
       [] {
         World(500, 500, 1, 1, 1900, 4, 203);
         CityNth(0)->x = 237;
         Ev(4)->token_count = 11;
       },
       [] { return Ev(4)->fire_once == 1 && Ev(4)->has_fired == 1; }},
      {"4",
       [] {
         World(300, 300, 1, 1, 1847, 14, 84);
         Ev(14)->scope_companies = Ev(14)->for_human_companies = 1;
         // The correction turns the sign, -17 to 17, and clears the suffix bits of city 84, the
         // last of the 84 made.
         Ev(14)->effects[0][5] = -17;
         GetCity(84)->name_suffix_bits = 7;
       },
       [] {
         // In this check, rfind with position 0 looks at the start alone, so it covers how the
         // condition begins and not its whole text.
         return Ev(14)->effects[0][5] == 17 && GetCity(84)->name_suffix_bits == 0 &&
                EventTextsOf(7)->condition.rfind("TerritoryConnectedToCity(96) and TerritoryId=2", 0) == 0;
       }},
      {"5",
       [] {
         World(360, 350, 1, 1, 1960, 18, 0);
         Ev(2)->scope_companies = Ev(2)->for_human_companies = 1;
         Ev(18)->effects[0][95] = 20;
       },
       [] { return EventTextsOf(2)->condition.rfind("GameYear<=1980 and GameVariable1>=4", 0) == 0; }},
      {"6",
       [] {
         World(275, 275, 4, 4, 1957, 23, 0);
         Ev(23)->scope_companies = Ev(23)->for_human_companies = 1;
         // Both effects have to be 10; a 9 in the second is enough to stop the match.
         Ev(23)->effects[0][17] = Ev(23)->effects[0][21] = 10;
       },
       [] {
         return EventTextsOf(3)->condition ==
                "GameYear<=1977 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000";
       }},
  };
}

class Corrections : public ::testing::Test {
 protected:
  // gtest calls this after a failed assertion too, so no peers or world are left for the next
  // test.
  void TearDown() override {
    Peers(0, 0);
    WorldFree();
  }
};

}  // namespace

TEST_F(Corrections, EachAppliesToItsWorldAlone) {
  for (const Row& row : Rows()) {
    Peers(0, 0);
    row.make();
    EXPECT_EQ(ScenarioCorrectionsApply(), 1) << row.name;
    EXPECT_TRUE(row.applied()) << row.name;
  }
}

// In a session whose oldest peer is 9004, corrections 1-3 apply and 4 and 6
// do not; 5 never applies with two peers, whatever their versions.
TEST_F(Corrections, PeersCorrectAlike) {
  // Both tables follow the order of Rows(). Correction 4, at index 3, is off at 9004 and on at
  // 9012; correction 5 is off in both.
  const bool at9004[] = {true, true, true, false, false, false};
  const bool at9012[] = {true, true, true, true, false, true};
  const std::vector<Row> rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int pass = 0; pass < 2; ++pass) {
      // Each pass makes and frees its own world, so the 9012 result owes nothing to what the 9004
      // pass changed.
      rows[i].make();
      Peers(2, pass == 0 ? 9004 : 9012);
      EXPECT_EQ(ScenarioCorrectionsApply(), (pass == 0 ? at9004[i] : at9012[i]) ? 1 : 0)
          << rows[i].name << " at " << (pass == 0 ? 9004 : 9012);
      WorldFree();
    }
  }
}

// One condition off is enough to leave a scenario as it is.
TEST_F(Corrections, NearMissesChangeNothing) {
  // row counts from 0, and spoil runs after make to undo one condition of a world that would
  // otherwise match.
  struct Miss {
    const char* what;
    int row;
    std::function<void()> spoil;
  } const misses[] = {
      {"event 14's money effect is -16", 3, [] { Ev(14)->effects[0][5] = -16; }},
      {"no city 84", 3, [] { DeleteCity(84); }},
      {"two companies", 3, [] { g_GameState.company_count = 2; }},
      {"another year", 0, [] { g_GameState.date.year = 1851; }},
      {"event 28 for human companies", 0, [] { Ev(28)->for_human_companies = 1; }},
      {"202 cities", 2, [] { DeleteCity(203); }},
      {"first city elsewhere", 2, [] { CityNth(0)->x = 236; }},
      {"event 23's second effect", 5, [] { Ev(23)->effects[0][21] = 9; }},
      {"event 18 missing effect", 4, [] { Ev(18)->effects[0][95] = 0; }},
  };
  const std::vector<Row> rows = Rows();
  for (const Miss& m : misses) {
    Peers(0, 0);
    rows[m.row].make();
    m.spoil();
    EXPECT_EQ(ScenarioCorrectionsApply(), 0) << m.what;
    WorldFree();
  }
  Peers(0, 0);
  rows[3].make();
  // Correction 4 changes both this effect and city 84. A miss on the effect must hold back the
  // city's change as well, so its bits stay 7 and the -16 is not turned round.
  Ev(14)->effects[0][5] = -16;
  ScenarioCorrectionsApply();
  EXPECT_EQ(Ev(14)->effects[0][5], -16);
  EXPECT_EQ(GetCity(84)->name_suffix_bits, 7);
}

TEST_F(Corrections, LocomotiveModel3Year) {
  ASSERT_TRUE(WorldNew(50, 50));
  const EngineModel& model = g_EngineModels[3];
  Peers(0, 0);
  LocomotiveYearRepair();
  EXPECT_EQ(uint16_t{model.firstYear}, 1955);
  // The year is kept twice, in the engine model and in the vehicle type it gives by index, and
  // both must agree.
  EXPECT_EQ(uint16_t{g_VehicleTypes[model.engineVehicleType].firstYear}, 1955);
  // With two peers at 9010, the year set to 1955 above has to go back to 1973.
  Peers(2, 9010);
  LocomotiveYearRepair();
  EXPECT_EQ(uint16_t{model.firstYear}, 1973);
  EXPECT_EQ(uint16_t{g_VehicleTypes[model.engineVehicleType].firstYear}, 1973);
}
