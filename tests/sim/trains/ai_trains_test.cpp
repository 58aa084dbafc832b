/*
 * Runs the yearly planning pass for a computer company's trains and the steps it is made of:
 * creating a train, re-planning a route, replacing engines and fitting the cars of a stop.
 * AiPlanTrains works out the stations' planning supply itself; tests that call AiCreateTrain or
 * AiReplanTrainRoute directly must fill in that supply and the load ratio first. Results are read
 * back from the pools and the company's year stamps, and calls to AiReplanTrainRoute are caught
 * through the g_SimTrace hook.
 */
#include "sim/trains/ai_trains.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/random.h"
#include "sim/clock/sim_trace.h"
#include "sim/trains/train_planning.h"
#include "sim/trains/train_units.h"
#include "tests/sim/trains/train_world.h"
#include "world/state/game_state.h"

namespace {

std::vector<std::string> g_Replans;
void RecordReplan(const char* call, int32_t a, int32_t) {
  if (std::string(call) == "AiReplanTrainRoute") g_Replans.push_back(std::to_string(a));
}

// A 100 x 100 track world with a computer company being planned, its track
// along row 10 from x = 5 to x = 95.
class AiTrains : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    // The old world is destroyed before the new one is built. Assigning straight over it would
    // build the new one first and run the old destructor after it.
    world_.reset();
    world_ = std::make_unique<TrackWorld>(100);
    g_GameState.date.year = 1850;
    company_ = TrackWorld::AddCompany(false);
    g_AiCompanyId = company_;
    g_AiLoadRatio = 0;
    g_GameState.option_flags[12] = 1;
    Draw(5, 10, {std::string(91, '-').c_str()}, static_cast<int32_t>(company_));
    g_Replans.clear();
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    g_AiCompanyId = 0;
    g_AiLoadRatio = 0;
    TrainWorld::TearDown();
  }
  // A fresh world for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }
  uint32_t Own(int32_t x, float supply = 0, int kind = 0) {
    const uint32_t id = AddStation(x, 10);
    GetStation(id)->owner = company_;
    GetStation(id)->supply[kind] = supply;
    // The count is kept by hand, as the station is handed to the company after AddStation has made
    // it.
    ++GetCompany(company_)->station_count;
    return id;
  }
  static std::vector<uint16_t> Route(uint32_t train) {
    std::vector<uint16_t> r;
    for (uint32_t i = 0; i < T(train)->stop_count; ++i) r.push_back(TrainGetStop(T(train), i)->station);
    return r;
  }
  static uint32_t LastTrain() {
    uint32_t last = 0;
    for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) last = id;
    return last;
  }
};

TEST_F(AiTrains, NothingPlannedWithoutOwnSupply) {
  // A station shared through the home network supplies plenty; the company's
  // own supplies nothing.
  Own(10);
  Own(30);
  GetCompany(company_)->home_network = 4;
  const uint32_t shared = AddStation(50, 10);
  GetStation(shared)->owner = TrackWorld::AddCompany(false);
  GetStation(shared)->network = 4;
  GetStation(shared)->sharing_companies = 2;
  GetStation(shared)->supply[3] = 100;
  GetStation(shared)->waiting[3] = 10;
  g_AiLoadRatio = 0.75f;
  AiPlanTrains();
  EXPECT_EQ(+PoolUsedCount(g_TrainPool), 0u);
  EXPECT_EQ(g_AiLoadRatio, 0.75f);  // ended before the ratio was set
  // Ten waiting count 1.5 each: (15 + 100) x 0.5 = 57.5. The supply is worked out even though the
  // pass then ends early.
  EXPECT_EQ(+GetStation(shared)->planning_supply[3], (10 * 1.5f + 100) * 0.5f);
  EXPECT_EQ(+GetCompany(company_)->train_planning_year, 0);
}

TEST_F(AiTrains, CreatesTrainRouteBThenAWithACurrent) {
  const uint32_t a = Own(10, 0), b = Own(40, 0);
  // Planning supply is set by hand, since no pass runs before AiCreateTrain. The station with more
  // of it, a, becomes the second stop and the current one.
  GetStation(a)->planning_supply[0] = 100;
  GetStation(b)->planning_supply[0] = 10;
  g_AiLoadRatio = 1;
  ASSERT_EQ(AiCreateTrain(), 1);
  const uint32_t t = LastTrain();
  EXPECT_EQ(+T(t)->owner, company_);
  EXPECT_EQ(+T(t)->route_confirmed, 1);
  EXPECT_EQ(Route(t), (std::vector<uint16_t>{uint16_t(b), uint16_t(a)}));
  EXPECT_EQ(+T(t)->current_stop, 1);
  EXPECT_EQ(TrainGetStop(T(t), 0)->flags >> 6, 1);  // B's option A
  EXPECT_EQ(TrainGetStop(T(t), 1)->flags >> 6, 0);
  EXPECT_EQ(+T(t)->run_mode, 2);
  EXPECT_EQ(+GetCompany(company_)->train_count, 1u);
}

TEST_F(AiTrains, RunModeByTheStationsDistance) {
  for (const int32_t d : {80, 81}) {
    Fresh();
    // The limit lies between the two distances: 80 cells still give mode 2, 81 give mode 3. The
    // farther station, at x = 91, is still on the track, which ends at 95.
    const uint32_t a = Own(10), b = Own(10 + d);
    GetStation(a)->planning_supply[0] = 100;
    GetStation(b)->planning_supply[0] = 10;
    g_AiLoadRatio = 1;
    ASSERT_EQ(AiCreateTrain(), 1) << d;
    EXPECT_EQ(+T(LastTrain())->run_mode, d >= 81 ? 3 : 2) << d;
  }
}

TEST_F(AiTrains, BuysTheTrainsItWantsByEra) {
  // Two stations with plenty to carry: the track caps the target at 40 / 10,
  // then the era factor 220 / (year - 1650), at least 2.
  struct Case {
    int year;
    uint8_t buy;
    uint32_t trains;
  } cases[] = {{1850, 1, 4}, {1980, 1, 3}, {2099, 1, 2}, {2100, 1, 2}, {1850, 0, 0}};
  for (const Case& c : cases) {
    Fresh();
    g_GameState.date.year = static_cast<uint16_t>(c.year);
    g_GameState.option_flags[12] = c.buy;
    Own(10, 500);
    Own(40, 300);
    // A double cell counts twice: 20 + 2 x 10 = 40, so 4 trains before the era factor. In 1850 220
    // / 200 makes 4.4 and 4 are bought; in 1980 220 / 330 makes 2.67 and 3 are bought; in 2100 220
    // / 450 makes 1.96 and 2 are bought.
    GetCompany(company_)->single_track_cells = 20;
    GetCompany(company_)->double_track_cells = 10;
    AiPlanTrains();
    EXPECT_EQ(+GetCompany(company_)->train_count, c.trains) << c.year;
    EXPECT_EQ(g_AiLoadRatio, 0.0f);
    // Both years are stamped even in the case that may not buy, so a pass without purchases still
    // uses up the year.
    EXPECT_EQ(+GetCompany(company_)->train_planning_year, c.year);
    EXPECT_EQ(+GetCompany(company_)->train_replacement_year, c.year);
  }
}

TEST_F(AiTrains, WantsAtLeastOneTrainPerStation) {
  for (int32_t x = 10; x <= 50; x += 10) Own(x, 5);
  // Ten single cells alone would ask for one train; the five stations raise that to five.
  GetCompany(company_)->single_track_cells = 10;
  AiPlanTrains();
  EXPECT_EQ(+GetCompany(company_)->train_count, 5u);
}

TEST_F(AiTrains, TrainEstimatesSetTheRatioAndTheReserves) {
  // Supply 2 is halved to a planning supply of 1. Each stop asks for 2 x 1 / 2.0 = 1, so a demand
  // of 2 over a supply of 1 gives the ratio of 2.
  const uint32_t a = Own(10, 2), b = Own(40, 0);
  g_GameState.option_flags[12] = 0;
  const uint32_t t = NewTrain(0, {a, b});
  GetTrain(t)->owner = company_;
  GetTrain(t)->last_stop_year = 1840;  // re-planned once: the pass is seen then
  GetTrain(t)->trip_time_factor = 0;
  GetTrain(t)->speed_setting = 40;
  GetTrain(t)->water = 3;
  for (uint32_t i = 0; i < 2; ++i) {
    RouteStop* s = TrainGetStop(T(t), i);
    s->car_count = 3;
    s->car_list[0] = 0;
    s->car_list[1] = 0;
    s->car_list[2] = 60;  // not a cargo: no demand
  }
  // The ratio is checked inside the pass, at the moment the route is re-planned. The count of one
  // afterwards shows that this check ran.
  g_SimTrace = [](const char* call, int32_t a, int32_t b) {
    RecordReplan(call, a, b);
    if (std::string(call) == "AiReplanTrainRoute") {
      // Two cars at each stop at 1 / 2.0 against a supply of 1.
      EXPECT_EQ(g_AiLoadRatio, 2.0f);
    }
  };
  AiPlanTrains();
  EXPECT_EQ(g_Replans.size(), 1u);
  EXPECT_EQ(+T(t)->trip_time_factor, 2.0f);
  EXPECT_EQ(+T(t)->speed_setting, 85.0f);
  EXPECT_EQ(+T(t)->water, 100.0f);
  EXPECT_EQ(+GetStation(a)->planning_demand[0], 1.0f);
  EXPECT_EQ(+GetStation(b)->planning_demand[0], 1.0f);
  EXPECT_EQ(+GetStation(a)->planning_supply[0], 1.0f);
}

TEST_F(AiTrains, ReplansOneOldRouteAPass) {
  const uint32_t a = Own(10, 8), b = Own(40, 0);
  g_GameState.option_flags[12] = 0;
  g_GameState.date.year = 1900;
  // None of these trains is on the map, so their routes stay as they are; the trace records the
  // calls, and the last-stop year is stamped all the same.
  const uint32_t recent = NewTrain(0, {a, b}), old1 = NewTrain(0, {a, b}), old2 = NewTrain(0, {a, b});
  for (uint32_t t : {recent, old1, old2}) GetTrain(t)->owner = company_;
  GetTrain(recent)->last_stop_year = 1894;  // six years: not yet
  GetTrain(old1)->last_stop_year = 1893;
  GetTrain(old2)->last_stop_year = 1850;
  g_SimTrace = RecordReplan;
  AiPlanTrains();
  // Seven years since the last-stop year is enough and six is not. Both overdue trains are handled
  // in one pass, in pool order.
  EXPECT_EQ(g_Replans, (std::vector<std::string>{std::to_string(old1), std::to_string(old2)}));
  EXPECT_EQ(+T(old1)->last_stop_year, 1900);
  EXPECT_EQ(+T(old2)->last_stop_year, 1900);
  EXPECT_EQ(+T(recent)->last_stop_year, 1894);
  EXPECT_EQ(+GetCompany(company_)->train_planning_year, 1900);
  // Once a year.
  g_Replans.clear();
  // At 1800 the route is long overdue, so only the company's planning year of 1900 holds it back.
  GetTrain(recent)->last_stop_year = 1800;
  AiPlanTrains();
  EXPECT_TRUE(g_Replans.empty());
}

TEST_F(AiTrains, ReplacesEnginesOverTwentyFiveYearsWhileCashLasts) {
  const uint32_t a = Own(10, 8), b = Own(40, 0);
  g_GameState.option_flags[12] = 0;
  g_GameState.date.year = 1900;
  const uint32_t young = NewTrain(0, {a, b}), old1 = NewTrain(0, {a, b}), old2 = NewTrain(0, {a, b});
  for (uint32_t t : {young, old1, old2}) {
    GetTrain(t)->owner = company_;
    GetTrain(t)->last_stop_year = 1900;
  }
  const std::vector<std::pair<uint32_t, uint16_t>> built = {{young, 1875}, {old1, 1874}, {old2, 1850}};
  // A replaced engine carries this year as its engine year; trains are taken
  // in pool order while the cash stays at or above the floor.
  for (const double cash : {-100000.0, -100000.5}) {
    GetCompany(company_)->balance[0] = cash;
    // Cleared so that the second round looks at the engines again. The planning year stays 1900
    // from the first round, which shows that the two stamps hold back different work.
    GetCompany(company_)->train_replacement_year = 0;
    // An engine of 25 years (1875) is kept, one of 26 (1874) is replaced. The second round needs
    // the old years back, as the first changes old1.
    for (const auto& t : built) GetTrain(t.first)->year_built = GetTrain(t.first)->engine_year = t.second;
    AiPlanTrains();
    const bool replaced = cash >= -100000;
    EXPECT_EQ(GetTrain(young)->engine_year + 0, 1875) << cash;
    EXPECT_EQ(GetTrain(old1)->engine_year + 0, replaced ? 1900 : 1874) << cash;
    // The first new engine takes the cash below the floor: the second waits.
    EXPECT_EQ(GetTrain(old2)->engine_year + 0, 1850) << cash;
    if (replaced) {
      EXPECT_LT(CompanyBalanceItem(GetCompany(company_), kBalanceCash), -100000);
    }
    EXPECT_EQ(+GetCompany(company_)->train_replacement_year, 1900);
  }
}

// The age that counts is the engine's: a train given a new engine keeps its
// year built, and is not given another one the next year.
TEST_F(AiTrains, ANewEngineIsNotReplacedTheNextYear) {
  const uint32_t a = Own(10, 8), b = Own(40, 0);
  g_GameState.option_flags[12] = 0;
  g_GameState.date.year = 1900;
  const uint32_t train = NewTrain(0, {a, b});
  GetTrain(train)->owner = company_;
  GetTrain(train)->last_stop_year = 1900;
  GetTrain(train)->year_built = GetTrain(train)->engine_year = 1870;
  GetCompany(company_)->balance[0] = 5000000.0;
  AiPlanTrains();
  ASSERT_EQ(GetTrain(train)->engine_year + 0, 1900);
  const double cash = CompanyBalanceItem(GetCompany(company_), kBalanceCash);
  // By its year built the train would be 31 years old and due; by its engine it is one. Unchanged
  // cash shows that nothing was paid either.
  g_GameState.date.year = 1901;
  GetTrain(train)->last_stop_year = 1901;
  AiPlanTrains();
  EXPECT_EQ(+GetCompany(company_)->train_replacement_year, 1901);
  EXPECT_EQ(GetTrain(train)->engine_year + 0, 1900);
  EXPECT_EQ(GetTrain(train)->year_built + 0, 1870);
  EXPECT_EQ(CompanyBalanceItem(GetCompany(company_), kBalanceCash), cash);
}

TEST_F(AiTrains, ReplanningATrainOnTheMap) {
  const uint32_t a = Own(10, 0), b = Own(40, 0), c = Own(60, 0);
  const uint32_t t = NewTrain(0, {c, b});
  GetTrain(t)->owner = company_;
  // Stepping the leading unit puts the train on the map, which re-planning requires. Station c has
  // no planning supply and drops out of the new route.
  TrainUnitStep(Lead(t), -1, -1, 0);
  ASSERT_EQ(+T(t)->on_map, 1);
  GetStation(a)->planning_supply[0] = 100;
  GetStation(b)->planning_supply[0] = 10;
  g_AiCompanyId = 0;
  g_AiLoadRatio = 1;
  AiReplanTrainRoute(t);
  EXPECT_EQ(Route(t), (std::vector<uint16_t>{uint16_t(b), uint16_t(a)}));
  EXPECT_EQ(+T(t)->current_stop, 1);
  EXPECT_EQ(g_AiCompanyId, 0u);  // the owner planned for this call only
  // Off the map nothing changes.
  const uint32_t off = NewTrain(0, {c, b});
  AiReplanTrainRoute(off);
  EXPECT_EQ(Route(off), (std::vector<uint16_t>{uint16_t(c), uint16_t(b)}));
}

// The consist at a stop follows what waits there and what the next station
// pays for.
class StopConsist : public AiTrains {
 protected:
  uint32_t TrainAt(const std::vector<uint8_t>& cars, bool nextIsWaypoint = false) {
    // p_ and n_ follow the latest call, so a test that builds a second train must set its cargo
    // through them afterwards.
    p_ = Own(10);
    n_ = Own(40);
    const uint32_t t = NewTrain(0, {p_, n_});
    RouteStop* s = TrainGetStop(T(t), 0);
    s->car_count = static_cast<uint8_t>(cars.size());
    for (size_t j = 0; j < cars.size(); ++j) s->car_list[j] = cars[j];
    if (nextIsWaypoint) TrainGetStop(T(t), 1)->flags |= 0x08;
    T(t)->current_stop = 0;
    return t;
  }
  static std::vector<int> Cars(uint32_t t) {
    const RouteStop* s = TrainGetStop(T(t), 0);
    return std::vector<int>(s->car_list, s->car_list + s->car_count);
  }
  uint32_t p_ = 0, n_ = 0;
};

TEST_F(StopConsist, WaitingKindsTheNextStationPaysMostFor) {
  // The 20s give way to what waits: the one 8 at price 7 goes first, then the two 5s at price 4.
  // The 3 and the 44 keep their places.
  const uint32_t t = TrainAt({3, 20, 20, 20, 44});
  Station* p = GetStation(p_);
  Station* n = GetStation(n_);
  p->waiting[3] = 1;
  p->waiting[5] = 2;
  p->waiting[8] = 1;
  n->demand[5] = 1;
  n->price_level[5] = 4;
  n->demand[8] = 1;
  n->price_level[8] = 7;
  n->price_level[3] = 9;  // not demanded: counts -1
  AiAdjustStopConsist(T(t));
  EXPECT_EQ(Cars(t), (std::vector<int>{3, 8, 5, 5, 44}));
}

TEST_F(StopConsist, UndemandedKindsTieToTheLowest) {
  const uint32_t t = TrainAt({20});
  // Neither kind is demanded at the next station, so both count -1 and the lower index wins: 6
  // before 9.
  GetStation(p_)->waiting[9] = 4;
  GetStation(p_)->waiting[6] = 4;
  AiAdjustStopConsist(T(t));
  EXPECT_EQ(Cars(t), (std::vector<int>{6}));
}

TEST_F(StopConsist, UnchangedWhenNothingWaitsOrTheNextStopIsAWaypoint) {
  const uint32_t t = TrainAt({20, 2});
  AiAdjustStopConsist(T(t));
  EXPECT_EQ(Cars(t), (std::vector<int>{20, 2}));
  const uint32_t w = TrainAt({20}, true);
  GetStation(p_)->waiting[4] = 5;
  AiAdjustStopConsist(T(w));
  EXPECT_EQ(Cars(w), (std::vector<int>{20}));
}

}  // namespace
