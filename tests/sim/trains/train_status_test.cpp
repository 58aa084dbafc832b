/*
 * Builds trains on a short two-station line and checks what they report about themselves and which
 * commands they refuse. Each test puts a train into a state by writing its fields directly, then
 * reads back either the formatted text, the message boxes raised or the fields a command changed.
 * Scenario rules come from bytes in the file header block and from the game's option flags, so a
 * test that writes them changes what later calls in the same test return. The last test follows an
 * engine replacement through the train, its car and its owner's balance.
 */
#include "sim/trains/train_status.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/company_accounts.h"
#include "sim/stations/cargo_lot.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_query.h"
#include "sim/trains/vehicle_type.h"
#include "tests/sim/trains/train_incident_world.h"

namespace {

// A straight line from (2, 5) to (9, 5) with stations at (3, 5) and (8, 5).
class TrainStatus : public TrainIncidentWorld {
 protected:
  void SetUp() override {
    TrainIncidentWorld::SetUp();
    Draw(2, 5, {"--------"});
    a_ = AddStation(3, 5);
    b_ = AddStation(8, 5);
    std::strcpy(GetStation(a_)->name, "Ash");
    std::strcpy(GetStation(b_)->name, "Bree");
    // With both bytes zero the status text includes revenue and age; DetailLinesInOrder sets them
    // to 1 to see those parts drop out.
    FileHeaderBlock()[34559] = FileHeaderBlock()[34560] = 0;
  }
  static std::string Status(Train* t) {
    char out[1024];
    TrainFormatStatus(t, out, sizeof out);
    return out;
  }
  // The buffer starts as "x" so that a result shows the words were appended to existing text, and
  // a train with nothing to report gives back exactly "x".
  static std::string Words(const Train* t) {
    char out[64] = "x";
    TrainAppendStatusText(t, out, sizeof out);
    return out;
  }
  uint32_t a_ = 0, b_ = 0;
};

TEST_F(TrainStatus, OrdinalCountsTheOwnersTrainsBeforeIt) {
  const uint32_t other = TrackWorld::AddCompany(true);
  const uint32_t first = NewTrain(0, {a_, b_});
  // Created between the owner's two trains: it must not push the second one's ordinal past 1, and
  // is itself number 0 for its own company.
  const int32_t foreign = TrainCreate(0, 0, static_cast<int32_t>(other));
  const uint32_t second = NewTrain(0, {a_, b_});
  EXPECT_EQ(TrainOrdinal(T(first)), 0u);
  EXPECT_EQ(TrainOrdinal(T(second)), 1u);
  // Ordinals count from 0 but the title counts from 1, so ordinal 0 reads "Train 1".
  EXPECT_EQ(TrainOrdinal(T(static_cast<uint32_t>(foreign))), 0u);
  // An unnamed train's title is its number; a named one shows its name.
  EXPECT_EQ(Status(T(first)).substr(0, 7), "Train 1");
  Train* named = T(second);
  ASSERT_NE(named, nullptr);
  std::strcpy(named->name, "Comet");
  EXPECT_EQ(Status(T(second)).substr(0, 5), "Comet");
}

TEST_F(TrainStatus, DetailLinesInOrder) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  t->halted = 0;
  // Speed is held in 1/65536ths of a mile per hour, so 42 << 16 prints as 42 mph.
  t->speed = 42 << 16;
  t->car_weight = 1234;
  t->engine_year = static_cast<uint16_t>(g_GameState.date.year - 3);
  const std::string s = Status(t);
  EXPECT_EQ(s.find("Train 1|to Ash at 42 mph|rev "), 0u) << s;
  EXPECT_NE(s.find("|w 1,234|age 3\nrel "), std::string::npos) << s;
  // Standing at a stop names the station reached; without stops no stop.
  t->halted = 1;
  t->halt_state = 3;
  // The train is still bound for Ash, so reading "at Bree" proves that a halted train's text comes
  // from last_station and not from its next stop.
  t->last_station = static_cast<uint16_t>(b_);
  EXPECT_EQ(Status(t).find("Train 1 (H3)|at Bree|"), 0u);
  // The scenario bytes leave out revenue and age and change the reliability.
  FileHeaderBlock()[34559] = FileHeaderBlock()[34560] = 1;
  t->engine_year = g_GameState.date.year;
  const std::string hidden = Status(t);
  EXPECT_EQ(hidden.find("rev"), std::string::npos);
  EXPECT_EQ(hidden.find("age"), std::string::npos);
  EXPECT_NE(hidden.find("|rel2 "), std::string::npos) << hidden;
  TrainRemoveStop(t, 0);
  // Index 0 again, because removing the first stop moves the second one down into its place.
  TrainRemoveStop(t, 0);
  EXPECT_NE(Status(t).find("|no stop|"), std::string::npos);
}

TEST_F(TrainStatus, StatusWordsTakeTheFirstRuleThatApplies) {
  // Picks the first model of the class; -1 means there is none, and the assertions below stop the
  // test before it could be used as a model index.
  const int32_t steam = [] {
    for (int32_t m = 0; m < kEngineModelCount; ++m)
      if (g_EngineModels[m].engineClass == 0) return m;
    return -1;
  }();
  const int32_t diesel = [] {
    for (int32_t m = 0; m < kEngineModelCount; ++m)
      if (g_EngineModels[m].engineClass == 1) return m;
    return -1;
  }();
  ASSERT_GE(steam, 0);
  ASSERT_GE(diesel, 0);
  struct Case {
    const char* what;
    int32_t model;
    std::function<void(Train*)> set;
    const char* want;
  };
  // Most rows also set a condition that ranks lower, so they fix the order as well as the text:
  // the robbed row is broken down too yet gives T2230, and the halted row has no route yet gives
  // H3.
  const Case cases[] = {
      {"crashed before all", steam, [](Train* t) { t->crashed = t->out_of_service = t->broken_down = 1; }, "x (T2229)"},
      {"robbed", steam, [](Train* t) { t->out_of_service = t->broken_down = 1; }, "x (T2230)"},
      {"broken down", steam, [](Train* t) { t->broken_down = 1; t->flags |= kTrainNoPower; }, "x (T2231)"},
      {"no power", steam, [](Train* t) { t->flags |= kTrainNoPower; t->run_mode = 0; }, "x (T2232)"},
      {"run mode 0", steam, [](Train* t) { t->run_mode = 0; }, "x (H5)"},
      {"halted", steam, [](Train* t) { t->halted = 1; t->halt_state = 3; t->no_route = 1; }, "x (H3)"},
      {"no route", steam, [](Train* t) { t->no_route = 1; t->water = 0; }, "x (T2233)"},
      {"spent, steam", steam, [](Train* t) { t->water = t->maintenance = t->sand = 1.0f; }, "x (T2234)"},
      {"spent, diesel", diesel, [](Train* t) { t->water = t->maintenance = t->sand = 1.0f; }, "x (T2235)"},
      {"sand", steam, [](Train* t) { t->sand = 0.5f; }, "x (T2236)"},
      {"nothing", steam, [](Train*) {}, "x"},
  };
  for (const Case& c : cases) {
    const uint32_t id = NewTrain(c.model, {a_, b_});
    // Cleared because a new train stands halted, and the halt words would hide the rules ranked
    // below them, such as no route or low sand.
    T(id)->halted = 0;
    c.set(T(id));
    EXPECT_EQ(Words(T(id)), c.want) << c.what;
    TrainDelete(id);
  }
}

TEST_F(TrainStatus, CurrentStationLooksPastWaypoints) {
  const uint32_t id = NewTrain(0, {});
  Train* t = T(id);
  TrainAddStop(t, 0, nullptr, 0, 1, 4, 5);
  TrainAddStop(t, 1, nullptr, 0, 1, 5, 5);
  // Both stops are waypoints, so the search for a station finds none and gives id 0 and a null
  // station.
  TrainSetCurrentStop(t, 0, 0);
  EXPECT_EQ(TrainCurrentStationId(t), 0u);  // waypoints only
  EXPECT_EQ(TrainCurrentStation(t), nullptr);
  TrainAddStop(t, 2, nullptr, b_, 0, 0, 0);
  // Stop 1 is still a waypoint; the search must move on to stop 2 to find the station.
  TrainSetCurrentStop(t, 1, 0);
  EXPECT_EQ(TrainCurrentStationId(t), b_);
  ASSERT_NE(TrainCurrentStation(t), nullptr);
  EXPECT_EQ(+TrainCurrentStation(t)->id, b_);
  EXPECT_EQ(TrainCountWaypoints(t), 2);
  EXPECT_EQ(TrainFindWaypoint(t, 0), 0);
  EXPECT_EQ(TrainFindWaypoint(t, 1), 1);
  // Waypoints are counted from 0, so 2 asks for a third one; stop 2 exists but is a station, hence
  // -1.
  EXPECT_EQ(TrainFindWaypoint(t, 2), -1);
}

TEST_F(TrainStatus, RunModeIsRefusedDuringAnIncident) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  TrainSetRunMode(t, 3);
  EXPECT_EQ(+t->run_mode, 3);
  EXPECT_EQ(+t->priority, 3);  // setting 85, off the map
  TrainSetSpeedSetting(t, 60.0f);
  EXPECT_EQ(+t->priority, 0);
  // One flag is raised at a time and lowered again, so each must block the change to mode 1 by
  // itself and leave mode 3 standing.
  for (auto flag : {&Train::crashed, &Train::broken_down, &Train::out_of_service}) {
    t->*flag = 1;
    TrainSetRunMode(t, 1);
    EXPECT_EQ(+t->run_mode, 3);
    t->*flag = 0;
  }
}

TEST_F(TrainStatus, OptionBIsAlwaysThreeUnderMapOption3) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  TrainSetStopOptionA(t, 1, 2);
  TrainSetStopOptionB(t, 1, 1);
  // After the shift, option B fills the low two bits and option A the next two: A = 2 and B = 1
  // give 2 * 4 + 1 = 9.
  EXPECT_EQ(TrainGetStop(t, 1)->flags >> 4, 0x9);
  FileHeaderBlock()[kHeaderMapOption1 + 2] = 1;
  TrainSetStopOptionB(t, 1, 1);
  // B was asked to be 1 but is stored as 3, while A keeps its 2: 2 * 4 + 3 = 0xB.
  EXPECT_EQ(TrainGetStop(t, 1)->flags >> 4, 0xB);
}

TEST_F(TrainStatus, ScreenGuardsRefuseWithTheirTexts) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  struct Case {
    uint8_t Train::*flag;
    const char* confirm;
    const char* available;
  };
  const Case cases[] = {{&Train::crashed, "T2237", "T2240"},
                        {&Train::broken_down, "T2238", "T2241"},
                        {&Train::out_of_service, "T2239", "T2242"}};
  for (const Case& c : cases) {
    t->*c.flag = 1;
    boxes().clear();
    EXPECT_EQ(TrainConfirmAction(id), 0);
    EXPECT_EQ(TrainCheckAvailable(id), 0);
    // The order matters: the confirm text is first because TrainConfirmAction was called first.
    EXPECT_EQ(boxes(), (std::vector<std::string>{c.confirm, c.available}));
    t->*c.flag = 0;
  }
  boxes().clear();
  EXPECT_EQ(TrainCheckAvailable(id), 1);
  EXPECT_EQ(TrainConfirmAction(id), 1);
  boxAnswer() = 103;
  EXPECT_EQ(TrainConfirmAction(id), 0);
  // Both confirmations asked, the accepted one and the one answered 103; the availability check
  // added no box.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"delete?", "delete?"}));
  g_GameState.option_flags[11] = 0;
  boxes().clear();
  // The train has no incident now, so this refusal comes from the option flag alone.
  EXPECT_EQ(TrainCheckAvailable(id), 0);
  EXPECT_EQ(boxes(), std::vector<std::string>{"T23"});
}

TEST_F(TrainStatus, NewEngineTakesTheOldPlaceAndKeepsTheCars) {
  const int32_t steam = ModelOfClass(g_EngineModels[0].reliabilityClass);
  const uint32_t id = NewTrain(steam, {a_, b_});
  Train* t = T(id);
  const uint32_t car = LoadedCar(t, 0);
  const uint32_t lot = GetTrainUnit(car)->cargo_lot;
  TrainUnitStep(Lead(id), -1, -1, 0);
  ASSERT_EQ(+Lead(id)->placed, 1);
  const int16_t x = Lead(id)->x, y = Lead(id)->y;
  t->halted = 1;
  t->halt_state = 4;
  // The year, incident cells and maintenance are set to values a new engine would not have, so the
  // checks below can tell a reset from a field left alone.
  t->engine_year = 1800;
  t->incident_cells = 9;
  t->maintenance = 2.0f;
  Company* c = GetCompany(company_);
  const double cash = CompanyBalanceItem(c, kBalanceCash);
  const double trains = CompanyBalanceItem(c, kBalanceTrains);
  // Read before the replacement, which overwrites book_value with the new engine's price.
  const int32_t oldValue = t->book_value;
  const int32_t model = 39;
  TrainReplaceEngine(t, model, 0);
  t = T(id);
  const int32_t price = g_EngineModels[model].price;
  EXPECT_EQ(TrainGetEngineModel(t), model);
  EXPECT_EQ(+t->engine_year, g_GameState.date.year);
  EXPECT_EQ(+t->incident_cells, 0);
  EXPECT_EQ(t->maintenance, 100.0f);
  EXPECT_EQ(+Lead(id)->x, x);  // the new body on the old cell
  EXPECT_EQ(+Lead(id)->y, y);
  EXPECT_EQ(+t->pending_halt_state, 4);  // the stop state resumes later
  EXPECT_EQ(+t->last_unit, car);
  EXPECT_EQ(+GetTrainUnit(car)->cargo_lot, lot);
  EXPECT_EQ(+GetTrainUnit(car)->placed, 0);
  EXPECT_EQ(+t->book_value, price);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(c, kBalanceTrains), trains - oldValue + price);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(c, kBalanceCash), cash - price);
  // With the free flag the price comes back; the old value is still written off.
  TrainReplaceEngine(t, model, 1);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(c, kBalanceCash), cash - price);
  // The value written off this time is the price booked by the first replacement, so taking it off
  // and adding the same price leaves the trains balance where it was.
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(c, kBalanceTrains), trains - oldValue + price);
}

}  // namespace
