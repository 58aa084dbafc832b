#include "sim/trains/ai_trains.h"

#include <algorithm>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/strutil.h"
#include "sim/clock/sim_trace.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_planning.h"
#include "sim/trains/train_route.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/track/track_route.h"

float g_AiLoadRatio = 0;

namespace {

constexpr int kBuyTrainsOption = 12;
constexpr int kReplanAfterYears = 6;
constexpr int kReplaceEngineAfterYears = 25;
constexpr double kReplaceCashFloor = -100000;

bool IsWaypoint(const RouteStop& stop) { return StopIsWaypoint(&stop); }

// The live station a stop names, or null (a waypoint, a damaged id).
Station* StopStation(const RouteStop& stop) {
  if (IsWaypoint(stop) || !StationIsLive(stop.station)) return nullptr;
  return GetStation(stop.station);
}

void RemoveAllStops(Train* train) {
  while (train->stop_count) TrainRemoveStop(train, train->stop_count - 1u);
}

// Steps 3-4 of a new route: run mode by the distance of the two stations,
// B's option A 1, then A and B each added at the front (route B, A with A
// current).
void InstallRoute(Train* train, const RouteStop& a, RouteStop b) {
  uint8_t mode = 2;
  const Station* sa = StopStation(a);
  const Station* sb = StopStation(b);
  if (!IsWaypoint(a) && !IsWaypoint(b) && sa && sb && DistanceI(sa->x, sa->y, sb->x, sb->y) >= 81) mode = 3;
  train->run_mode = mode;
  b.flags = static_cast<uint8_t>((b.flags & 0x3F) | 0x40);
  TrainAddStop(train, 0, &a, 0, 0, 0, 0);
  TrainAddStop(train, 0, &b, 0, 0, 0, 0);
}

// Step 1 of a pass: the company's stations' supply as planning supply, and
// the totals of its own stations and of shared ones (weighted by sharing).
void EstimateSupply(uint32_t company, float* own, float* shared) {
  *own = *shared = 0;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    Station* s = GetStation(id);
    if (!StationIsOfCompany(s, company)) continue;
    for (int k = 0; k < kStationCargoKinds; ++k) {
      s->planning_demand[k] = 0;
      const float supply = (static_cast<float>(s->waiting[k]) * 1.5f + s->supply[k]) * 0.5f;
      s->planning_supply[k] = supply;
      if (s->owner == company)
        *own += supply;
      else if (s->sharing_companies > 0)
        *shared += static_cast<float>(supply * (0.7 / s->sharing_companies));
    }
  }
}

// Step 2: what the company's trains carry, a car's share weighted by how
// often the train comes round; each car also counts as demand at its stop.
float EstimateCapacity(uint32_t company) {
  float capacity = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    Train* t = GetTrain(id);
    if (t->owner != company || t->stop_count <= 1) continue;
    t->speed_setting = 85.0f;
    t->sand = t->maintenance = t->water = 100.0f;
    if (t->trip_time_factor == 0) t->trip_time_factor = 2.0f;
    const float w = 1.0f / t->trip_time_factor;
    for (uint32_t i = 0; i < t->stop_count; ++i) {
      const RouteStop& stop = *TrainGetStop(t, i);
      Station* s = StopStation(stop);
      if (!s) continue;
      const int n = std::min<int>(stop.car_count, sizeof stop.car_list);
      int entries = 0;
      for (int j = 0; j < n; ++j)
        if (stop.car_list[j] < kStationCargoKinds) {
          s->planning_demand[stop.car_list[j]] += w;
          ++entries;
        }
      capacity += w * static_cast<float>(entries);
    }
  }
  return capacity;
}

// Steps 5-7: the number of trains the company wants.
int64_t WantedTrains(const Company* c, float own, float shared) {
  double target = std::min(static_cast<double>(own) + shared, own * 1.15);
  target = (target + 2.0) / 5.0;
  const uint64_t cells = (static_cast<uint64_t>(c->single_track_cells) + 2ull * c->double_track_cells) / 10;
  target = std::min(target, static_cast<double>(cells));
  // Fewer trains as engines grow faster; a date before 1651 (damaged) counts
  // as 1651.
  const int32_t year = std::max<int32_t>(GameDataYear(), 1651);
  const double era = year <= 2099 ? 220.0 / (year - 1650) : 220.0 / 450.0;
  const int64_t wanted = std::max(SaturateToInt(target * era + 0.5), 2);
  return std::max<int64_t>(wanted, c->station_count);
}

// Step 9: the first train whose route is more than six years old gets a new
// one. False when there is none.
bool ReplanOneOldRoute(uint32_t company) {
  const int32_t year = GameDataYear();
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    Train* t = GetTrain(id);
    if (t->owner != company || year - t->last_stop_year <= kReplanAfterYears) continue;
    t->last_stop_year = static_cast<uint16_t>(year);
    AiReplanTrainRoute(id);
    return true;
  }
  return false;
}

// Step 10: new engines for trains whose engine is over 25 years old while
// the cash lasts. The age is the engine's, as wear and upkeep count it: a
// train keeps its year built through a new engine, and aged by that it would
// be given another new engine every year.
void ReplaceOldEngines(uint32_t company) {
  const int32_t year = GameDataYear();
  for (uint32_t id = PoolFirst(g_TrainPool), next; id; id = next) {
    next = PoolNext(g_TrainPool, id);
    Train* t = GetTrain(id);
    if (t->owner != company || year - t->engine_year <= kReplaceEngineAfterYears) continue;
    if (CompanyBalanceItem(GetCompany(company), kBalanceCash) < kReplaceCashFloor) return;
    const int32_t model = TrainChooseEngineModel(1);
    TrainReplaceEngine(GetTrain(id), static_cast<uint32_t>(model), 0);
  }
}

}  // namespace

void AiPlanTrains() {
  const uint32_t company = g_AiCompanyId;
  if (!CompanyIsLive(company)) return;
  for (;;) {
    float own, shared;
    EstimateSupply(company, &own, &shared);
    const float capacity = EstimateCapacity(company);
    if (!(own > 0)) return;
    g_AiLoadRatio = std::max(capacity / own, 0.5f);
    const Company* c = GetCompany(company);
    const int64_t wanted = WantedTrains(c, own, shared);
    if (g_GameState.option_flags[kBuyTrainsOption] && static_cast<int64_t>(c->train_count) < wanted &&
        AiCreateTrain())
      continue;
    const uint16_t year = static_cast<uint16_t>(GameDataYear());
    if (GetCompany(company)->train_planning_year != year) {
      if (ReplanOneOldRoute(company)) continue;
      GetCompany(company)->train_planning_year = year;
    }
    if (GetCompany(company)->train_replacement_year != year) {
      GetCompany(company)->train_replacement_year = year;
      ReplaceOldEngines(company);
    }
    g_AiLoadRatio = 0;
    return;
  }
}

int AiCreateTrain() {
  const uint32_t company = g_AiCompanyId;
  if (!CompanyIsLive(company)) return 0;
  RouteStop a, b;
  if (!AiChooseStop(&a, nullptr, 0) || !AiChooseStop(&b, &a, 0)) return 0;
  const int32_t id = TrainCreate(TrainChooseEngineModel(1), 0, static_cast<int32_t>(company));
  if (id <= 0) return 0;
  Train* train = GetTrain(static_cast<uint32_t>(id));
  train->route_confirmed = 1;
  RemoveAllStops(train);
  InstallRoute(train, a, b);
  return 1;
}

void AiReplanTrainRoute(uint32_t trainId) {
  SimTrace("AiReplanTrainRoute", static_cast<int32_t>(trainId));
  if (!TrainIsLive(trainId) || !GetTrain(trainId)->on_map) return;
  const bool ownContext = g_AiCompanyId == 0;
  if (ownContext) g_AiCompanyId = GetTrain(trainId)->owner;
  RouteStop a, b;
  if (AiChooseStop(&a, nullptr, trainId) && AiChooseStop(&b, &a, trainId)) {
    Train* train = GetTrain(trainId);
    const uint32_t lead = train->lead_unit;
    const Station* sa = StopStation(a);
    if (TrainUnitIsLive(lead) && (IsWaypoint(a) || sa)) {
      const TrainUnit* unit = GetTrainUnit(lead);
      const int32_t ax = IsWaypoint(a) ? a.waypoint_x : sa->x, ay = IsWaypoint(a) ? a.waypoint_y : sa->y;
      if (TrackRouteExists(unit->x, unit->y, ax, ay)) {
        RemoveAllStops(train);
        InstallRoute(train, a, b);
      }
    }
  }
  if (ownContext) g_AiCompanyId = 0;
}

void AiAdjustStopConsist(Train* train) {
  SimTrace("AiAdjustStopConsist", static_cast<int32_t>(train->id));
  const uint32_t count = train->stop_count;
  if (count == 0 || train->current_stop < 0 || static_cast<uint32_t>(train->current_stop) >= count) return;
  const uint32_t at = static_cast<uint32_t>(train->current_stop);
  RouteStop& stop = *TrainGetStop(train, at);
  const Station* p = StopStation(stop);
  const Station* n = StopStation(*TrainGetStop(train, (at + 1) % count));
  if (!p || !n) return;
  int32_t used[kStationCargoKinds] = {};
  const int entries = std::min<int>(stop.car_count, sizeof stop.car_list);
  for (int j = 0; j < entries; ++j) {
    const int k = stop.car_list[j];
    if (k >= kStationCargoKinds || p->waiting[k] - used[k] < 1) {
      int best = -1, bestScore = -2;
      for (int c = 0; c < kStationCargoKinds; ++c) {
        if (p->waiting[c] - used[c] <= 0) continue;
        const int score = n->demand[c] ? n->price_level[c] : -1;
        if (score > bestScore) {
          best = c;
          bestScore = score;
        }
      }
      if (best >= 0) stop.car_list[j] = static_cast<uint8_t>(best);
    }
    if (stop.car_list[j] < kStationCargoKinds) ++used[stop.car_list[j]];
  }
}
