/*
 * Carries simulated time forward and runs the work that falls on day, week, month and year ends.
 * AdvanceGameClock splits a span at due commands and at 23:59 by calling itself on the pieces.
 * EndOfDay then descends through EndOfWeek, EndOfMonth and EndOfYear as far as the date calls for,
 * and the deepest one reached steps over midnight. The clock count and the date in g_GameState are
 * two forms of one time and move together. Work placed before that step sees the old date, work
 * after it the new one.
 */
#include "sim/clock/game_clock.h"

#include <cstdlib>
#include <cstring>

#include "economy/ai/ai_players.h"
#include "economy/finance/monthly_finance.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/year/year_end.h"
#include "net/session_record.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "scenario/events/event_firing.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station_cargo.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_money.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_planning.h"
#include "world/buildings/building_production.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/station_networks.h"
#include "world/map/effect_particles.h"
#include "world/map/map_grid.h"
#include "world/state/calendar.h"
#include "world/state/economy_state.h"
#include "world/state/game_data_access.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"

int32_t g_ClockNestingDepth = 0;
uint32_t g_ClockRealMsTotal = 0;
int32_t g_AutosaveDue = 0;

namespace {

// A lot must be at least 216000 minutes old, which is 150 days of 1440, before its lifetime is
// looked at.
constexpr uint32_t kLotSourceAgeLimit = 215999;  // minutes; younger lots never expire
constexpr int kSettingAutosave = 143;

bool NetworkPlay() { return NetPlayerCount() >= 2; }

// The clock moves one minute on, nothing else moves.
void OneMinuteOn() {
  g_GameState.clock += 1;
  DateAddMinutes(&g_GameState.date, g_GameState.date, 1);
}

bool EconomyFrozen() { return g_GameFileHeader.economy_freeze != 0; }

// Cargo waiting at its source building expires after its lifetime: half of
// it where a station serves the building, a quarter where none does.
void ExpireWaitingLots() {
  const uint32_t clock = g_GameState.clock;
  ForEachLiveFromTop(g_CargoLotPool, [clock](uint32_t id) {
    const CargoLot* lot = GetCargoLot(id);
    if (lot->pickup_station != 0) return;
    const uint32_t age = clock - lot->created;
    if (age <= kLotSourceAgeLimit) return;
    const int kind = lot->kind;
    if (BuildingIsLive(lot->source)) {
      Building* source = GetBuilding(lot->source);
      // A kind outside the table (a damaged file) has no lifetime and expires.
      uint32_t limit = kind >= 0 && kind < kCargoTypeCount ? g_CargoTypes[kind].lifetimeMinutes : 0;
      // A lifetime of 600000 minutes gives 300000 with a link and 150000 without. The second is
      // below the 150 days already passed, so such a lot goes at once.
      limit = source->link_count >= 1 ? limit / 2 : limit / 4;
      if (age < limit) return;
      const int slot = IndustryCargoSlot(kind, source->kind);
      if (slot >= 0 && slot < 4) --source->waiting[slot];
    }
    SimTrace("DeleteCargoLot", static_cast<int32_t>(id));
    DeleteCargoLot(id);
  });
}

// The chance is out of 10000 and peaks in 1860. On a map 512 wide in 1880, 54300 / 512 gives 106,
// years is 30, and 106 * 30 / 70 gives 45. Up to 1810 and from 1910 on it is zero or less, so
// nothing is offered.
void OfferConnectionBonus() {
  const int32_t w = g_MapWidth;
  const int32_t year = g_GameState.date.year;
  const int32_t years = 50 - std::abs(year - 1860);
  const int32_t chance = w > 0 ? (54300 / w) * years / 70 : 0;
  if (Random(0, 10000) < chance) {
    SimTrace("CityOfferConnectionBonus");
    CityOfferConnectionBonus();
  }
}

// Setting 1 saves after months 3, 6, 9 and 12; settings 2, 3 and 4 wait for month 12 of odd years,
// even years and years divisible by 5. Other values mean no autosave.
bool AutosaveAtMonthEnd(uint32_t setting, int month, int year) {
  switch (setting) {
    case 1:
      return month % 3 == 0;
    case 2:
      return month == 12 && year % 2 == 1;
    case 3:
      return month == 12 && year % 2 == 0;
    case 4:
      return month == 12 && year % 5 == 0;
    default:
      return false;
  }
}

// The expected average speed of the year, from the companies' average per
// load and the best engine on offer.
void UpdateYearlySpeed() {
  int32_t a = 0;
  const uint32_t companies = ActiveCompanyCount();
  for (uint32_t i = 0; i < companies; ++i)
    a = SaturateToInt(static_cast<double>(a) + CompanyStatistic(ActiveCompanyNth(i), 11));
  if (companies != 0) a /= static_cast<int32_t>(companies);
  SimTrace("TrainChooseEngineModel", 1);
  const int32_t model = TrainChooseEngineModel(1);
  const double top = model >= 0 && model < kEngineModelCount ? g_EngineModels[model].topSpeed : 0;
  // Half the top speed and the company average weigh the same: 60 and 20 give (30 + 20) / 2 = 25.
  // The clamp to 4..200 keeps the result within the one byte that stores it.
  int32_t speed = SaturateToInt((top * 0.5 + a) * 0.5);
  if (speed < 4) speed = 4;
  if (speed > 200) speed = 200;
  g_GameState.yearly_speed = static_cast<uint8_t>(speed);
}

// base percent x (1 + rate)^(years played) / 100, by repeated products so
// that every host computes the same bits.
void UpdatePriceLevel() {
  const double base = g_GameFileHeader.price_percent;
  const double growth = 1.0 + static_cast<double>(g_GameFileHeader.price_rate);
  // The extra 1 counts the year about to begin, as the date still shows the old one. With a start
  // in 1830, the end of 1831 gives n = 2; base 100 and rate 0.5 then make 100 * 2.25 / 100 = 2.25.
  // For a negative n the second loop divides instead.
  const int32_t n = static_cast<int32_t>(g_GameState.date.year) - g_GameState.start_date.year + 1;
  double power = 1.0;
  for (int32_t i = 0; i < n; ++i) power *= growth;
  for (int32_t i = 0; i > n; --i) power /= growth;
  g_GameState.price_level = static_cast<float>(base * power / 100);
}

// The yearly level closes a twentieth of its distance to the target, at least 1.
void UpdateYearlyLevel() {
  const int64_t x = g_GameState.yearly_level;
  const int64_t t = g_GameState.yearly_level_target;
  // The level only climbs. From 100 toward 300 the step is 200 / 20 = 10; from 100 toward 110 it
  // is under 1 and is raised to 1, without which the level could stall near its target.
  if (x >= t) return;
  int64_t next = SaturateToInt(static_cast<double>(x) + static_cast<double>(t - x) / 20);
  if (next < x + 1) next = x + 1;
  if (next > 32767) next = 32767;  // the target is a saved word and may lie beyond the level's range
  g_GameState.yearly_level = static_cast<int16_t>(next);
}

// EndOfYear calls this after the step over midnight, so the year tested is the new one and a
// message comes as that year opens.
void QueueEraMessages() {
  const uint8_t* available = g_GameState.industry_kind_available;
  auto message = [](int32_t text) {
    SimTrace("QueueGameMessage", text);
    QueueGameMessage(GetText(text), 0, 0, 0, 0, 0);
  };
  switch (g_GameState.date.year) {
    case 1910:
      message(417);
      break;
    case 1900:
      if (available[12]) message(419);
      break;
    case 1960:
      if (available[14]) message(420);
      break;
    case 1877:
      if (available[36]) message(2630);
      break;
    case 1879:
      if (available[29] || available[10]) message(2851);
      break;
    default:
      break;
  }
}

// The day-end re-seed of a network game: every peer derives the same seed.
void ReseedFromSession() {
  // Agreement rests on the peers holding the same session seed, clock and cash of the first active
  // player, which counts as 0 when there is none.
  const uint32_t sum = g_SessionRecord.seed + g_GameState.clock;
  const Player* first = ActivePlayerNth(0);
  const double cash = first ? first->cash : 0.0;
  SetRandomSeed(static_cast<uint32_t>(SaturateToInt(static_cast<double>(sum) + cash)));
}

}  // namespace

void AdvanceGameClock(uint32_t m) {
  if (g_CommandPumpGuard) return;
  ++g_ClockNestingDepth;
  ++RepaintHoldCount;
  const uint32_t start = BackendGetTicks();
  SimTrace("AdvanceGameClock", static_cast<int32_t>(m));

  if (NetworkPlay()) {
    const uint32_t horizon = CommandGetTickHorizon();
    const uint32_t clock = g_GameState.clock;
    // The clock stops at the horizon: clock 1000, horizon 1030 and m 50 leave 30. A horizon
    // already behind leaves 0.
    if (static_cast<uint64_t>(clock) + m >= horizon) m = horizon > clock ? horizon - clock : 0;
  }

  // Due commands run with the clock standing exactly at their minute.
  for (uint32_t t; (t = CommandNextDueTick()) != 0;) {
    const uint32_t clock = g_GameState.clock;
    if (t > clock) {
      // A command at or past the end of the span waits for a later call. Otherwise the nested call
      // goes exactly up to it: from clock 100 with m 50 and a command at 120, it moves 20 minutes,
      // the next turn pumps the queue, and 30 minutes remain. The nested call itself stops at this
      // test.
      if (m <= t - clock) break;
      m -= t - clock;
      AdvanceGameClock(t - clock);
    } else {
      SimTrace("CommandPumpQueue", static_cast<int32_t>(clock));
      CommandPumpQueue();
      // What the pump left due waits for the next pump instead of spinning here.
      const uint32_t after = CommandNextDueTick();
      if (after != 0 && after <= g_GameState.clock) break;
    }
  }

  if (m != 0) {
    // Counted in minutes from the time of day rather than by comparing dates,
    // so that a date beyond the calendar's range (a damaged file) cannot keep
    // the cutting from ending.
    uint32_t intoDay = g_GameState.date.hour * 60u + g_GameState.date.minute;
    if (intoDay > kMinutesPerDay - 1) intoDay = kMinutesPerDay - 1;
    const uint32_t d = kMinutesPerDay - 1 - intoDay;  // to 23:59 of today
    // A span ending exactly at 23:59 leaves the day end to the next minute asked for. From 22:00
    // with m 1600, d is 119: the nested call moves 119 minutes, EndOfDay takes one more, and 1480
    // remain. The loop takes a whole day as 1439 + 1 and leaves 40 for the plain move below.
    if (m > d) {
      AdvanceGameClock(d);
      EndOfDay();
      m -= 1 + d;
      while (m >= kMinutesPerDay) {
        AdvanceGameClock(kMinutesPerDay - 1);
        m -= kMinutesPerDay;
        EndOfDay();
      }
    }
    DateAddMinutes(&g_GameState.date, g_GameState.date, static_cast<int32_t>(m));
    g_GameState.clock += m;
    UpdateAllEffectParticles();
    // With one player the trains move along with each stretch of time; in network play EndOfDay
    // moves them, and doing both would move them twice.
    if (!NetworkPlay()) MoveAllTrains(m);
  }

  // A nested call's time already lies within the outermost one's, so adding it at each depth would
  // count it repeatedly.
  if (g_ClockNestingDepth == 1) g_ClockRealMsTotal += BackendGetTicks() - start;
  --g_ClockNestingDepth;
  --RepaintHoldCount;
}

void EndOfDay() {
  SimTrace("EndOfDay", g_GameState.date.day);
  NetSendSynchRecord();
  // The new seed is set before the week, month and year passes, so their random draws start from
  // the shared value.
  if (NetworkPlay()) ReseedFromSession();
  if (g_GameState.date.day % 7 != 0)
    OneMinuteOn();
  else
    EndOfWeek();
  if (NetworkPlay()) {
    // Trains of a network game move a whole day at a time, the tools' previews off.
    BuildToolSuspend();
    MoveAllTrains(1440);
    BuildToolResume();
  }
}

void EndOfWeek() {
  SimTrace("EndOfWeek", g_GameState.date.day);
  WeeklyPass();
  if (g_GameState.date.day != 28)
    OneMinuteOn();
  else
    EndOfMonth();
}

void WeeklyPass() {
  SimTrace("WeeklyPass");
  const BuildingProductionPass production;
  ForEachInPoolOrder(g_BuildingPool, [](uint32_t id) {
    if (GetBuilding(id)->kind == 0) return;
    SimTrace("BuildingRecountStock", static_cast<int32_t>(id));
    BuildingRecountStock(GetBuilding(id), 0, 0);
    SimTrace("BuildingProduceTimed", static_cast<int32_t>(id));
    BuildingProduceTimed(GetBuilding(id), 0);
  });
  ForEachInPoolOrder(g_StationPool, [](uint32_t id) {
    SimTrace("StationRecomputeSupplyDemand", static_cast<int32_t>(id));
    StationRecomputeSupplyDemand(GetStation(id));
  });
}

void EndOfMonth() {
  SimTrace("EndOfMonth", g_GameState.date.month);
  if (g_StationNetworksUpdateRequest) {
    g_StationNetworksUpdateRequest = 0;
    SimTrace("UpdateStationNetworks");
    UpdateStationNetworks();
  }
  // EventsFire(4) and EventsFire(3) run under the closing month's date, EventsFire(2) at the end
  // of this function under the new month's.
  if (NetGetCommonVersion() > 9004) {
    SimTrace("EventsFire", 4);
    EventsFire(4);
  }
  SimTrace("EventsFire", 3);
  EventsFire(3);
  const int month = g_GameState.date.month;
  if (month == 2 || month == 8) {
    SimTrace("EconomyMonthlyStep");
    EconomyMonthlyStep();
  }
  if (month >= 1 && month <= 10) OfferConnectionBonus();
  if (g_GameFileHeader.map_options[0] == 0) ExpireWaitingLots();
  SimTrace("AiMonthlyTick");
  AiMonthlyTick();
  ForEachInPoolOrder(g_CompanyPool, [](uint32_t id) {
    SimTrace("CompanyMonthlyFinance", static_cast<int32_t>(id));
    CompanyMonthlyFinance(GetCompany(id));
  });
  ForEachInPoolOrder(g_PlayerPool, [](uint32_t id) {
    SimTrace("PlayerMonthlyInterest", static_cast<int32_t>(id));
    PlayerMonthlyInterest(GetPlayer(id));
  });
  ForEachInPoolOrder(g_TrainPool, [](uint32_t id) {
    SimTrace("TrainMonthlyUpkeep", static_cast<int32_t>(id));
    TrainMonthlyUpkeep(GetTrain(id));
  });
  ForEachInPoolOrder(g_StationPool, [](uint32_t id) {
    Station* s = GetStation(id);
    // Figures all +0 (most stations' most months) decay to +0: left as they
    // are, the pass leaves settled records clean in the cache.
    static const float kNone[kStationCargoKinds] = {};
    // One figure other than +0 is enough to decay the whole row: 100 becomes 94, then 88.36, and
    // about 48 after twelve months.
    if (std::memcmp(s->delivered, kNone, sizeof kNone) != 0)
      for (int i = 0; i < kStationCargoKinds; ++i) s->delivered[i] = static_cast<float>(s->delivered[i] * 0.94);
    SimTrace("StationRecomputeSupplyDemand", static_cast<int32_t>(id));
    StationRecomputeSupplyDemand(s);
  });
  SimTrace("RunPlayerActions");
  RunPlayerActions();
  // This must come before EndOfYear or OneMinuteOn, which move the date off the month being
  // judged.
  if (AutosaveAtMonthEnd(GameSettingsWord(kSettingAutosave), g_GameState.date.month, g_GameState.date.year))
    g_AutosaveDue = 1;
  if (g_GameState.date.month == 12)
    EndOfYear();
  else
    OneMinuteOn();
  SimTrace("EventsFire", 2);
  EventsFire(2);
}

void EndOfYear() {
  SimTrace("EndOfYear", g_GameState.date.year);
  UpdateYearlySpeed();
  ForEachInPoolOrder(g_BuildingPool, [](uint32_t id) {
    SimTrace("BuildingYearEndPerformance", static_cast<int32_t>(id));
    BuildingYearEndPerformance(GetBuilding(id));
  });
  ForEachInPoolOrder(g_CompanyPool, [](uint32_t id) {
    SimTrace("CompanyYearEnd", static_cast<int32_t>(id));
    CompanyYearEnd(GetCompany(id));
  });
  SimTrace("EventsFire", 1);
  EventsFire(1);
  SimTrace("BuildYearEndData");
  BuildYearEndData(&g_GameState.year_end);
  // CompanyYearEnd has run under the old price level; CompanyYearClose below runs under the new
  // one.
  UpdatePriceLevel();
  ForEachInPoolOrder(g_CompanyPool, [](uint32_t id) {
    SimTrace("CompanyYearClose", static_cast<int32_t>(id));
    CompanyYearClose(GetCompany(id));
  });
  ForEachInPoolOrder(g_PlayerPool, [](uint32_t id) {
    SimTrace("PlayerShiftHistory", static_cast<int32_t>(id));
    PlayerShiftHistory(GetPlayer(id));
  });
  ForEachInPoolOrder(g_TrainPool, [](uint32_t id) {
    SimTrace("TrainShiftRevenueYears", static_cast<int32_t>(id));
    TrainShiftRevenueYears(GetTrain(id));
  });
  ForEachInPoolOrder(g_TerritoryPool, [](uint32_t id) {
    SimTrace("TerritoryYearReset", static_cast<int32_t>(id));
    TerritoryYearReset(GetTerritory(id));
  });
  if (!EconomyFrozen()) {
    SimTrace("EconomyUpdateIndustriesCities", 0);
    EconomyUpdateIndustriesCities(0);
  }
  // The last day of the year has already had a weekly pass through EndOfWeek; this second one
  // follows the industry and city update and precedes BuildingYearReset.
  WeeklyPass();
  ForEachInPoolOrder(g_BuildingPool, [](uint32_t id) {
    SimTrace("BuildingYearReset", static_cast<int32_t>(id));
    BuildingYearReset(GetBuilding(id));
  });
  ForEachLiveFromTop(g_TrackPiecePool, [](uint32_t id) {
    TrackPiece* piece = GetTrackPiece(id);
    piece->traffic_last_year = piece->traffic_year;
    piece->traffic_year = 0;
  });
  g_GameState.loads_this_year = 0;
  g_GameState.load_distance_this_year = 0;
  g_GameState.load_speed_this_year = 0;
  // From here on the date is in the new year; the closing year's figures have to be dealt with
  // above this line.
  OneMinuteOn();
  UpdateYearlyLevel();
  // A building keeps its stock by cargo, not by place in the list: a slot
  // that starts or stops this year may reorder the kind's list.
  IndustryYearUpdateKeepingStock();
  if (!EconomyFrozen()) QueueEraMessages();
  SimTrace("EventsFire", 0);
  EventsFire(0);
}

// Each train goes through all m minutes before the next one starts, so changing the order could
// change the outcome.
void MoveAllTrains(uint32_t m) {
  ForEachInPoolOrder(g_TrainPool, [m](uint32_t id) {
    SimTrace("TrainMove", static_cast<int32_t>(id), static_cast<int32_t>(m));
    TrainMove(GetTrain(id), m, 1);
  });
}
