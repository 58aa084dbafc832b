/*
 * Drives AdvanceGameClock across day, week, month and year boundaries in a small built world and
 * checks the state it leaves. The simulation's steps report themselves to a trace, read back with
 * Calls, Only and Count, so both the choice of steps and their order can be compared. The usual
 * pattern is to set the date to 23:59 on a closing day and advance one minute. Network play has
 * rules of its own: the clock stops at the tick horizon, and trains move a whole day at the day
 * end. The horizon, map width, autosave flag and vehicle tables are put back after use.
 */
#include "sim/clock/game_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "net/session_record.h"
#include "scenario/game_file_header.h"
#include "platform/core/random.h"
#include "sim/stations/cargo_type.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "tests/sim/clock/sim_world.h"
#include "world/buildings/building_production.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/buildings/station_networks.h"

namespace {

class GameClock : public SimWorld {
 protected:
  // Undoes NoEngineOnOffer, which zeroes the years of service in the global vehicle tables.
  void TearDown() override {
    VehicleTablesInit();
    SimWorld::TearDown();
  }
  // The year end chooses an engine; with none on offer (every body out of its
  // years) it draws nothing and takes model 0.
  static void NoEngineOnOffer() {
    VehicleTablesInit();
    for (VehicleType& v : g_VehicleTypes) v.firstYear = v.lastYear = 0;
  }
};

const std::initializer_list<const char*> kPasses = {"EndOfDay", "EndOfWeek", "EndOfMonth", "EndOfYear"};

TEST_F(GameClock, DayEndsAsTheClockCrossesMidnight) {
  struct Case {
    int day, hour, minute;
    uint32_t m;
    // A day ends when the clock reaches midnight, not when it passes it: 12:00 plus 720 minutes is
    // 0:00 and ends one day, plus 719 is 23:59 and ends none. Standing at midnight and advancing 0
    // ends none either.
    int dayEnds;
    int endDay, endHour, endMinute;
  } cases[] = {
      {5, 12, 0, 3 * 1440, 3, 8, 12, 0},  // three whole days from noon
      {5, 12, 0, 720, 1, 6, 0, 0},        // ending exactly at midnight
      {5, 12, 0, 719, 0, 5, 23, 59},
      {5, 23, 59, 1, 1, 6, 0, 0},
      {5, 0, 0, 0, 0, 5, 0, 0},
      {5, 6, 30, 1440 * 2 + 17, 2, 7, 6, 47},
  };
  for (const Case& c : cases) {
    Calls().clear();
    SetDate(1850, 3, c.day, c.hour, c.minute);
    AdvanceGameClock(c.m);
    EXPECT_EQ(Count("EndOfDay"), c.dayEnds) << c.day << " " << c.hour << ":" << c.minute << " + " << c.m;
    EXPECT_TRUE(DateIs(1850, 3, c.endDay, c.endHour, c.endMinute)) << c.m;
  }
}

TEST_F(GameClock, ADateBeyondTheCalendarStillEndsItsDays) {
  // A damaged file may hold any year. Past the 32-bit minutes of the calendar
  // the date no longer tells the time of day, so the days cut are only bounded:
  // what matters is that the advance ends.
  for (int year : {4438, 4439, 60000}) {
    Calls().clear();
    SetDateRecord(&g_GameState.date, year, 6, 1, 0, 0);
    // Sixteen minutes short of 2^32, so adding the 57600 minutes, 40 days, wraps.
    g_GameState.clock = 0xFFFFFFF0u;
    AdvanceGameClock(57600);
    EXPECT_GE(Count("EndOfDay"), 40) << year;
    EXPECT_LE(Count("EndOfDay"), 80) << year;
  }
}

TEST_F(GameClock, LastMinuteOfTheYearRunsEveryPassOnceNested) {
  // A month has 28 days, so this minute closes day, week, month and year together; each pass is
  // traced with the day, month or year being closed, not the new one.
  SetDate(1850, 12, 28, 23, 59);
  const uint32_t before = g_GameState.clock;
  AdvanceGameClock(1);
  EXPECT_EQ(Only(kPasses), (std::vector<Call>{{"EndOfDay", 28, 0}, {"EndOfWeek", 28, 0}, {"EndOfMonth", 12, 0},
                                              {"EndOfYear", 1850, 0}}));
  EXPECT_EQ(+g_GameState.clock, before + 1);
  EXPECT_TRUE(DateIs(1851, 1, 1, 0, 0));
  // The year's last events fire inside the month end, whose own last events follow.
  EXPECT_EQ(Only({"EventsFire"}), (std::vector<Call>{{"EventsFire", 4, 0}, {"EventsFire", 3, 0}, {"EventsFire", 1, 0},
                                                     {"EventsFire", 0, 0}, {"EventsFire", 2, 0}}));
}

TEST_F(GameClock, WeeksAndMonthsEndOnTheirDays) {
  // Week ends go by the day of the month, so the 28th closes a week and the month together, the
  // week first.
  struct Case {
    int month, day;
    std::vector<Call> passes;
  } cases[] = {
      {4, 6, {{"EndOfDay", 6, 0}}},
      {4, 7, {{"EndOfDay", 7, 0}, {"EndOfWeek", 7, 0}}},
      {4, 21, {{"EndOfDay", 21, 0}, {"EndOfWeek", 21, 0}}},
      {4, 28, {{"EndOfDay", 28, 0}, {"EndOfWeek", 28, 0}, {"EndOfMonth", 4, 0}}},
  };
  for (const Case& c : cases) {
    Calls().clear();
    SetDate(1870, c.month, c.day, 23, 59);
    AdvanceGameClock(1);
    EXPECT_EQ(Only(kPasses), c.passes) << c.day;
    EXPECT_EQ(+g_GameState.date.hour, 0);
  }
}

TEST_F(GameClock, LongAdvanceKeepsTheClockOnTheDate) {
  SetDate(1849, 11, 3, 17, 41);
  uint32_t total = 0;
  // The amounts are 40 days, a minute, a month less a minute, a whole year, nothing, and a day
  // less a minute: 583199 in all, which leads from 3 November 1849 17:41 to 16 January 1851 17:40.
  // That closes the years 1849 and 1850, and the months from November 1849 to December 1850, 14 of
  // them.
  for (uint32_t m : {57600u, 1u, 40319u, 483840u, 0u, 1439u}) {
    AdvanceGameClock(m);
    total += m;
    ASSERT_EQ(g_GameState.clock, static_cast<uint32_t>(DateRecordToMinutes(g_GameState.date))) << m;
  }
  DateRecord expected;
  SetDateRecord(&expected, 1849, 11, 3, 17, 41);
  DateAddMinutes(&expected, expected, static_cast<int32_t>(total));
  EXPECT_TRUE(DateIs(expected.year, expected.month, expected.day, expected.hour, expected.minute));
  EXPECT_EQ(Count("EndOfYear"), 2);
  EXPECT_EQ(Count("EndOfMonth"), 14);
}

TEST_F(GameClock, MonthEndRunsItsStepsInOrder) {
  CargoTypesInit();
  ProductionTableReset();
  const uint32_t house = Add<Building>(g_BuildingPool);
  GetBuilding(house)->kind = 5;
  const uint32_t stationBuilding = Add<Building>(g_BuildingPool);  // kind 0: no weekly production
  const uint32_t station = Add<Station>(g_StationPool);
  // The month end keeps 94 percent of the deliveries: 100 becomes 94.
  GetStation(station)->delivered[7] = 100.0f;
  const uint32_t company = Add<Company>(g_CompanyPool);
  const uint32_t player = Add<Player>(g_PlayerPool);
  const uint32_t train = Add<Train>(g_TrainPool);
  // A pending request: the month end serves it before its other steps and clears it, hence the 0
  // checked at the end.
  g_StationNetworksUpdateRequest = 1;
  SetDate(1870, 2, 28, 23, 59);

  AdvanceGameClock(1);
  std::vector<Call> month;
  bool inMonth = false;
  for (const Call& c : Calls()) {
    if (c.name == "EndOfMonth") inMonth = true;
    if (inMonth && c.name != "TrainMove") month.push_back(c);
  }
  const int32_t s = static_cast<int32_t>(station), b = static_cast<int32_t>(house);
  EXPECT_EQ(month, (std::vector<Call>{
                       {"EndOfMonth", 2, 0},
                       {"UpdateStationNetworks", 0, 0},
                       {"EventsFire", 4, 0},
                       {"EventsFire", 3, 0},
                       {"EconomyMonthlyStep", 0, 0},
                       {"AiMonthlyTick", 0, 0},
                       {"CompanyMonthlyFinance", static_cast<int32_t>(company), 0},
                       {"PlayerMonthlyInterest", static_cast<int32_t>(player), 0},
                       {"TrainMonthlyUpkeep", static_cast<int32_t>(train), 0},
                       {"StationRecomputeSupplyDemand", s, 0},
                       {"RunPlayerActions", 0, 0},
                       {"EventsFire", 2, 0},
                   }));
  // The week before it: production of the houses and industries, then every station.
  EXPECT_EQ(Only({"WeeklyPass", "BuildingRecountStock", "BuildingProduceTimed"}),
            (std::vector<Call>{{"WeeklyPass", 0, 0}, {"BuildingRecountStock", b, 0}, {"BuildingProduceTimed", b, 0}}));
  (void)stationBuilding;
  EXPECT_FLOAT_EQ(+GetStation(station)->delivered[7], 94.0f);
  EXPECT_EQ(g_StationNetworksUpdateRequest, 0);
  EXPECT_TRUE(DateIs(1870, 3, 1, 0, 0));
}

TEST_F(GameClock, YearEndRunsItsStepsInOrder) {
  const uint32_t building = Add<Building>(g_BuildingPool);
  GetBuilding(building)->kind = 5;
  const uint32_t company = Add<Company>(g_CompanyPool);
  const uint32_t player = Add<Player>(g_PlayerPool);
  const uint32_t train = Add<Train>(g_TrainPool);
  const uint32_t territory = Add<Territory>(g_TerritoryPool);
  GetTerritory(territory)->loads_this_year = 9;
  SetDate(1860, 12, 28, 23, 59);

  AdvanceGameClock(1);
  std::vector<Call> year;
  bool inYear = false;
  for (const Call& c : Calls()) {
    // The year end runs inside the month end, so its calls are cut out of the trace: from
    // EndOfYear up to the event firing with 2, which is the month end's own. The recount and timed
    // production are dropped because the extra weekly pass repeats them for the building.
    if (c.name == "EndOfYear") inYear = true;
    if (c.name == "EventsFire" && c.a == 2) inYear = false;
    if (inYear && c.name != "BuildingRecountStock" && c.name != "BuildingProduceTimed") year.push_back(c);
  }
  const int32_t b = static_cast<int32_t>(building), c = static_cast<int32_t>(company);
  EXPECT_EQ(year, (std::vector<Call>{
                      {"EndOfYear", 1860, 0},
                      {"TrainChooseEngineModel", 1, 0},
                      {"BuildingYearEndPerformance", b, 0},
                      {"CompanyYearEnd", c, 0},
                      {"EventsFire", 1, 0},
                      {"BuildYearEndData", 0, 0},
                      {"CompanyYearClose", c, 0},
                      {"PlayerShiftHistory", static_cast<int32_t>(player), 0},
                      {"TrainShiftRevenueYears", static_cast<int32_t>(train), 0},
                      {"TerritoryYearReset", static_cast<int32_t>(territory), 0},
                      {"EconomyUpdateIndustriesCities", 0, 0},
                      {"WeeklyPass", 0, 0},
                      {"BuildingYearReset", b, 0},
                      {"EventsFire", 0, 0},
                  }));
  EXPECT_EQ(Count("WeeklyPass"), 2);  // the day's week end, and once more at the year end
  EXPECT_EQ(+GetTerritory(territory)->loads_this_year, 0);
}

TEST_F(GameClock, YearEndFormulas) {
  NoEngineOnOffer();
  const float rate = 0.05f;
  g_GameFileHeader.price_percent = 120;
  g_GameFileHeader.price_rate = rate;
  SetDateRecord(&g_GameState.start_date, 1850, 1, 1, 0, 0);
  const uint32_t piece = Add<TrackPiece>(g_TrackPiecePool);
  GetTrackPiece(piece)->traffic_year = 7;
  GetTrackPiece(piece)->traffic_last_year = 3;
  g_GameState.loads_this_year = g_GameState.load_distance_this_year = g_GameState.load_speed_this_year = 5;
  g_GameState.loads_lifetime = 5;

  // The level climbs toward a higher target, by 10 from 100 to 300 and by 1 when nearly there;
  // above its target it stays put, as 301 does. The last case aims beyond what int16_t holds and
  // stops at 32767.
  struct Level {
    int16_t level;
    uint32_t target;
    int16_t after;
  } levels[] = {{100, 300, 110}, {299, 300, 300}, {300, 300, 300}, {301, 300, 301}, {-5, 0, -4}, {0, 4000000000u, 32767}};
  // Each case takes a year end of its own, 1851 to 1856, so the loop also supplies the six years
  // the price and traffic checks rely on. The price level comes to 1.2 x 1.05^7, about 1.6885; the
  // exponent is the years since the start plus one.
  int year = 1851;
  for (const Level& l : levels) {
    g_GameState.yearly_level = l.level;
    g_GameState.yearly_level_target = l.target;
    SetDate(year, 12, 28, 23, 59);
    AdvanceGameClock(1);
    EXPECT_EQ(+g_GameState.yearly_level, l.after) << l.level << " toward " << l.target;
    ++year;
  }
  // Six years from 1850: the level of 1856 is base x 1.05^7 / 100.
  EXPECT_FLOAT_EQ(+g_GameState.price_level, static_cast<float>(120 * std::pow(1.0 + rate, 7) / 100));
  EXPECT_EQ(+GetTrackPiece(piece)->traffic_last_year, 0u);  // this year's 0 moved down in the later years
  EXPECT_EQ(g_GameState.loads_this_year + g_GameState.load_distance_this_year + g_GameState.load_speed_this_year, 0u);
  EXPECT_EQ(+g_GameState.loads_lifetime, 5u);
  // No company: half of half model 0's top speed, at least 4.
  EXPECT_EQ(+g_GameState.yearly_speed, std::max(4, g_EngineModels[0].topSpeed / 4));
}

TEST_F(GameClock, TrackTrafficMovesDownAYear) {
  const uint32_t piece = Add<TrackPiece>(g_TrackPiecePool);
  GetTrackPiece(piece)->traffic_year = 7;
  GetTrackPiece(piece)->traffic_life = 70;
  SetDate(1851, 12, 28, 23, 59);
  // One year end only, since a second would move the fresh 0 down over the 7; the lifetime count
  // takes no part in the shift.
  AdvanceGameClock(1);
  EXPECT_EQ(+GetTrackPiece(piece)->traffic_last_year, 7u);
  EXPECT_EQ(+GetTrackPiece(piece)->traffic_year, 0u);
  EXPECT_EQ(+GetTrackPiece(piece)->traffic_life, 70u);
}

TEST_F(GameClock, EraMessagesOfTheNewYear) {
  struct Case {
    // Messages go by the year that begins: closing 1909 announces 1910. That one needs no
    // industry, while the others also need their kind to be available. A frozen economy gets
    // neither the message nor the yearly update.
    int closingYear;
    int availableKind;
    uint8_t freeze;
    std::vector<Call> messages;
  } cases[] = {
      {1909, -1, 0, {{"QueueGameMessage", 417, 0}}},
      {1909, -1, 1, {}},
      {1899, -1, 0, {}},
      {1899, 12, 0, {{"QueueGameMessage", 419, 0}}},
      {1959, 14, 0, {{"QueueGameMessage", 420, 0}}},
      {1876, 36, 0, {{"QueueGameMessage", 2630, 0}}},
      {1878, 10, 0, {{"QueueGameMessage", 2851, 0}}},
      {1878, 29, 0, {{"QueueGameMessage", 2851, 0}}},
      {1878, 12, 0, {}},
  };
  for (const Case& c : cases) {
    Calls().clear();
    std::memset(g_GameState.industry_kind_available, 0, sizeof g_GameState.industry_kind_available);
    if (c.availableKind >= 0) g_GameState.industry_kind_available[c.availableKind] = 1;
    g_GameFileHeader.economy_freeze = c.freeze;
    SetDate(c.closingYear, 12, 28, 23, 59);
    AdvanceGameClock(1);
    EXPECT_EQ(Only({"QueueGameMessage"}), c.messages) << c.closingYear << " kind " << c.availableKind;
    EXPECT_EQ(Count("EconomyUpdateIndustriesCities"), c.freeze ? 0 : 1);
  }
}

TEST_F(GameClock, WaitingLotsExpireAtTheirSource) {
  CargoTypesInit();  // cargo 10 keeps 600 days: 432000 minutes halved, 216000 quartered
  ProductionTableReset();
  const uint32_t served = Add<Building>(g_BuildingPool);
  GetBuilding(served)->kind = 5;  // produces cargo 10 in slot 0
  // One link makes this building served, and its lots keep half the cargo's time; the unlinked and
  // the deleted source get a quarter.
  GetBuilding(served)->link_count = 1;
  const uint32_t alone = Add<Building>(g_BuildingPool);
  GetBuilding(alone)->kind = 5;
  const uint32_t gone = Add<Building>(g_BuildingPool);
  SetDate(1870, 5, 28, 23, 59);
  const uint32_t now = g_GameState.clock;

  // The limits are inclusive, with ages taken at 23:59: at an unserved source a lot of 215999
  // minutes stays and one of 216000 goes. The last lot is far older but has a pickup station, and
  // its age does not matter.
  struct Lot {
    uint32_t source;
    uint32_t age;
    uint16_t pickup;
    bool expires;
  } lots[] = {
      {served, 300000, 0, false}, {served, 432000, 0, true},  {alone, 215999, 0, false},
      {alone, 216000, 0, true},   {gone, 216000, 0, true},    {gone, 100000, 0, false},
      {alone, 900000, 3, false},
  };
  // With the option at 1 nothing expires; at 0 the ages decide.
  for (uint8_t option1 : {1, 0}) {
    std::vector<uint32_t> ids;
    for (const Lot& l : lots) {
      CargoLot lot{};
      lot.kind = 10;
      lot.source = static_cast<uint16_t>(l.source);
      lot.pickup_station = l.pickup;
      lot.created = now - l.age;
      const uint32_t id = PoolAlloc(g_CargoLotPool, &lot);
      ids.push_back(id);
      if (l.source == gone) continue;
      // In the source's stock: the weekly recount before the month end counts it.
      Building* source = GetBuilding(l.source);
      GetCargoLot(id)->next_of_source = source->lot_head;
      source->lot_head = static_cast<uint16_t>(id);
    }
    DeleteBuilding(gone);  // only its lots are left behind
    g_GameFileHeader.map_options[0] = option1;
    SetDate(1870, 5, 28, 23, 59);
    AdvanceGameClock(1);
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(CargoLotIsLive(ids[i]), option1 || !lots[i].expires) << "lot " << i << " option " << +option1;
      DeleteCargoLot(ids[i]);
    }
    // Recounted at the week end (2 and 3 lots), then one each expires.
    EXPECT_EQ(+GetBuilding(served)->waiting[0], option1 ? 2 : 1);
    // Four lots are linked here, but the one with a pickup station is not stock, so the recount
    // gives 3 before one expires.
    EXPECT_EQ(+GetBuilding(alone)->waiting[0], option1 ? 3 : 2);
    if (option1) continue;
    std::vector<uint32_t> expired = {ids[1], ids[3], ids[4]};
    std::sort(expired.rbegin(), expired.rend());  // highest id first
    std::vector<Call> deletions;
    for (uint32_t id : expired) deletions.push_back({"DeleteCargoLot", static_cast<int32_t>(id), 0});
    EXPECT_EQ(Only({"DeleteCargoLot"}), deletions);
  }
}

TEST_F(GameClock, ConnectionBonusIsDrawnInTheFirstTenMonths) {
  g_MapWidth = 100;  // chance (54300 / 100) x (50 - |year - 1860|) / 70
  g_GameFileHeader.economy_freeze = 1;  // no draws of the economy's walk in months 2 and 8
  NoEngineOnOffer();                    // nor of the engine choice at the year end
  for (int month = 1; month <= 12; ++month) {
    // The generator's state is the witness: from the same seed, a month end that draws once must
    // leave it where one Random call does, and months 11 and 12 must leave it untouched. The draw
    // happens even at a chance below 0, so skipping it there would shift the random numbers that
    // follow.
    SetRandomSeed(1234);
    SetDate(1911, month, 28, 23, 59);  // 51 years from 1860: the chance is below 0
    AdvanceGameClock(1);
    const uint32_t after = GetRandomSeed();
    SetRandomSeed(1234);
    if (month <= 10) Random(0, 10000);
    EXPECT_EQ(after, GetRandomSeed()) << "month " << month;
  }
  EXPECT_EQ(Count("CityOfferConnectionBonus"), 0);
  // At 1860 the chance is 387 in 10001: some month ends of a century offer it.
  for (int i = 0; i < 100; ++i) {
    // 543 x 50 / 70 gives 387, so about 4 offers are expected in 100 tries, well inside the bounds
    // checked below.
    SetDate(1860, 1, 28, 23, 59);
    AdvanceGameClock(1);
  }
  EXPECT_GT(Count("CityOfferConnectionBonus"), 0);
  EXPECT_LT(Count("CityOfferConnectionBonus"), 20);
  g_MapWidth = 0;
}

TEST_F(GameClock, AutosaveIsDueByTheSetting) {
  struct Case {
    // Setting 1 is due within the year too, 3 in December but not in June, and 2 and 4 in one
    // December and not another; 0 and 7 are not due at all here.
    uint32_t setting;
    int year, month;
    bool due;
  } cases[] = {{1, 1870, 3, true},   {1, 1870, 4, false}, {1, 1870, 12, true}, {2, 1871, 12, true},
               {2, 1870, 12, false}, {3, 1870, 12, true}, {3, 1870, 6, false}, {4, 1875, 12, true},
               {4, 1876, 12, false}, {0, 1870, 12, false}, {7, 1870, 12, false}};
  for (const Case& c : cases) {
    g_AutosaveDue = 0;
    settings_.words[143] = c.setting;
    SetDate(c.year, c.month, 28, 23, 59);
    AdvanceGameClock(1);
    EXPECT_EQ(g_AutosaveDue != 0, c.due) << c.setting << " " << c.year << "/" << c.month;
  }
  g_AutosaveDue = 0;
}

// A command of type 11 (game speed) that sets the speed the world already has.
uint32_t QueueSpeedCommand(uint32_t executeAt) {
  QueuedCommand record{};
  const uint32_t id = PoolAlloc(g_QueuedCommandPool, &record);
  uint8_t* command = static_cast<uint8_t*>(std::calloc(1, 14));
  const uint32_t header[3] = {11, 14, executeAt};
  std::memcpy(command, header, sizeof header);
  command[12] = 127;
  command[13] = 3;
  QueuedCommandBuffer(id) = command;
  return id;
}

TEST_F(GameClock, DueCommandsRunAtTheirMinute) {
  SetDate(1870, 5, 3, 10, 0);
  const uint32_t single = QueueSpeedCommand(0);
  // Even an advance of nothing runs the queue, at the clock as it stands.
  AdvanceGameClock(0);
  EXPECT_EQ(Only({"CommandPumpQueue"}), (std::vector<Call>{{"CommandPumpQueue", static_cast<int32_t>(g_GameState.clock), 0}}));
  DeleteQueuedCommand(single);

  // In network play a command due before the day boundary runs with the clock
  // standing exactly at its minute, before the day end.
  SetNetworkPlayers(2);
  SetDate(1870, 5, 3, 23, 0);
  CommandSetTickHorizon(g_GameState.clock + 5000);
  const uint32_t due = g_GameState.clock + 30;
  const uint32_t id = QueueSpeedCommand(due);
  Calls().clear();
  AdvanceGameClock(120);
  const std::vector<Call> order = Only({"CommandPumpQueue", "EndOfDay"});
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), (Call{"CommandPumpQueue", static_cast<int32_t>(due), 0}));
  EXPECT_EQ(order.back(), (Call{"EndOfDay", 3, 0}));
  EXPECT_TRUE(DateIs(1870, 5, 4, 1, 0));
  DeleteQueuedCommand(id);
  CommandSetTickHorizon(0);
}

TEST_F(GameClock, NetworkClockStopsAtTheHorizon) {
  SetNetworkPlayers(2);
  SetDate(1870, 5, 3, 10, 0);
  const uint32_t start = g_GameState.clock;
  // The cases build on each other without resetting the clock: 100 minutes run in full, 900 are
  // cut to the 400 left before the horizon, then none are left. A horizon behind the clock holds
  // it still and does not turn it back.
  struct Case {
    int64_t horizon;  // from the start
    uint32_t m;
    uint32_t moved;
  } cases[] = {{500, 100, 100}, {500, 900, 400}, {500, 10, 0}, {-200, 50, 0}};
  for (const Case& c : cases) {
    CommandSetTickHorizon(static_cast<uint32_t>(start + c.horizon));
    const uint32_t before = g_GameState.clock;
    AdvanceGameClock(c.m);
    EXPECT_EQ(g_GameState.clock - before, c.moved) << c.horizon << " " << c.m;
  }
  CommandSetTickHorizon(0);
}

TEST_F(GameClock, NetworkDayEndReseedsAndMovesTrainsByADay) {
  SetNetworkPlayers(2);
  const uint32_t train = Add<Train>(g_TrainPool);
  const uint32_t player = Add<Player>(g_PlayerPool);
  ASSERT_TRUE(ActivePlayerAdd(player));
  int32_t suspendedDuringMove = -1;
  static int32_t* seen = nullptr;
  // The trace hook captures nothing, so it reaches this local through the static pointer. It still
  // records each call, as the checks with Only depend on that.
  seen = &suspendedDuringMove;
  g_SimTrace = [](const char* call, int32_t a, int32_t b) {
    Record(call, a, b);
    if (std::string(call) == "TrainMove") *seen = BuildToolSuspendDepth();
  };
  // At 23:59 of 3 May 1870 the clock reads 904946399.
  struct Case {
    uint32_t seed;
    double cash;
    int32_t seeded;
  } cases[] = {
      {1000, 2500.75, 904949899},
      {0xFFFFFFF0u, 0.0, 904946383},  // the sum wraps in 32 bits
      {2000000000u, 0.0, std::numeric_limits<int32_t>::max()},
      {5, 1e12, std::numeric_limits<int32_t>::max()},
      {5, -1e12, std::numeric_limits<int32_t>::min()},
      {5, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    Calls().clear();
    SetDate(1870, 5, 3, 23, 59);
    ASSERT_EQ(g_GameState.clock, 904946399u);
    g_SessionRecord.seed = c.seed;
    GetPlayer(player)->cash = c.cash;
    CommandSetTickHorizon(g_GameState.clock + 5000);
    AdvanceGameClock(1);
    EXPECT_EQ(GetRandomSeed(), static_cast<uint32_t>(c.seeded)) << c.seed << " " << c.cash;
    // The train moves 1440 minutes though the clock advances by one: in network play its whole day
    // is played at the day end, with the build tool suspended for just that time.
    EXPECT_EQ(Only({"TrainMove"}), (std::vector<Call>{{"TrainMove", static_cast<int32_t>(train), 1440}}));
    EXPECT_EQ(suspendedDuringMove, 1);
    EXPECT_EQ(BuildToolSuspendDepth(), 0);
  }
  CommandSetTickHorizon(0);
}

TEST_F(GameClock, SinglePlayerTrainsMoveWithEveryStretch) {
  const uint32_t train = Add<Train>(g_TrainPool);
  SetDate(1870, 5, 3, 22, 0);
  // 22:00 to 23:59 is 119 minutes, then comes the day end, then 80 minutes from midnight to 1:20.
  // The minute that crosses midnight belongs to neither stretch, hence 199 and not 200.
  AdvanceGameClock(200);
  const int32_t t = static_cast<int32_t>(train);
  EXPECT_EQ(Only({"TrainMove", "EndOfDay"}),
            (std::vector<Call>{{"TrainMove", t, 119}, {"EndOfDay", 3, 0}, {"TrainMove", t, 80}}));
}

}  // namespace

// A tool works takes iron ore only until 1876: from 1877 its stock list
// drops the ore and its steel and aluminium move up. Each stock stays with
// its cargo, and the ore held over is gone; a delivery of steel then makes
// only as many batches as steel was given.
TEST_F(GameClock, StockStaysWithItsCargoIntoTheNewYear) {
  ProductionTableReset();
  g_GameState.production_option = 0;
  SetDate(1876, 12, 28, 23, 59);
  // Brings every row to the lists of 1876 first, so the ore is still there to lose.
  for (int kind = 0; kind < kProductionKinds; ++kind) IndustryTypeYearUpdate(kind);
  const ProductionRow& row = ProductionRowOf(36);
  ASSERT_EQ(std::vector<int>(row.stockCargo, row.stockCargo + 3), (std::vector<int>{27, 6, 20}));
  const uint32_t works = Add<Building>(g_BuildingPool);
  Building* b = GetBuilding(works);
  b->kind = 36;
  b->stock[0] = 2.0f, b->stock[1] = 1.0f, b->stock[2] = 0.0f;
  AdvanceGameClock(1);
  ASSERT_EQ(std::vector<int>(row.stockCargo, row.stockCargo + 3), (std::vector<int>{6, 20, 127}));
  EXPECT_FLOAT_EQ(+b->stock[0], 1.0f);  // steel
  EXPECT_FLOAT_EQ(+b->stock[1], 0.0f);  // aluminium
  EXPECT_FLOAT_EQ(+b->stock[2], 0.0f);
  // One load of steel on the 1.0 held makes 2 batches. Had the ore's 2.0 stayed in the first slot,
  // it would have counted as steel.
  AddCargoDelivery(b, 6);
  EXPECT_EQ(b->produced[0] + b->produced[1] + b->produced[2] + b->produced[3], 2);
}
