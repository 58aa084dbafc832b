#include "sim/trains/train_planning.h"

#include <algorithm>
#include <cstring>

#include "economy/ai/ai_players.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/trains/ai_trains.h"
#include "sim/trains/engine_model.h"
#include "sim/stations/station.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/track/track_route.h"

namespace {

constexpr int kElectricClass = 2;
constexpr float kLoadRatioLimit = 5.0f;
constexpr int kMaxCandidates = 4;

// Within the years of the model's engine vehicle type (first year excluded).
bool EngineInItsYears(const EngineModel& m) {
  const VehicleType& v = g_VehicleTypes[m.engineVehicleType];
  const int32_t year = GameDataYear();
  return year > v.firstYear && year <= v.lastYear;
}

// The value a station offers for cargo kind k at the load ratio (what
// supply leaves over once trains already carry their share), or 0 when none.
// At a distance d from the first stop, kinds 0 and 1 gain by nearFactor and
// the others lose by (d + 20) / 40.
float CargoValue(const Station* s, int k, int32_t d, double nearFactor) {
  const float p = s->planning_supply[k];
  if (!(p > 0)) return 0;
  const float v = (g_AiLoadRatio - s->planning_demand[k] / p) * p;
  if (!(v > 0)) return 0;
  if (d == 0) return v;
  return static_cast<float>(k <= 1 ? v * nearFactor : v / ((d + 20) / 40.0));
}

// 1 when the planning company's train would find this second stop worth a
// route: the track joins it to the first stop's station, at most 3/8 of the
// route's cells are foreign, and it is at most twice the straight distance.
bool SecondStopRouteFits(const Station* s, const Station* first, int32_t d) {
  RouteCountOwner = static_cast<int32_t>(g_AiCompanyId);
  const int32_t found = TrackRouteExists(s->x, s->y, first->x, first->y);
  RouteCountOwner = 0;
  if (!found) return false;
  if (RouteForeignCellCount > RouteCellCount / 4 + RouteCellCount / 8) return false;
  return static_cast<int64_t>(RouteCellCount) <= 2 * static_cast<int64_t>(d);
}

// The station of a first stop produced by the planner; null when it names no
// station (a stop handed in by a caller).
const Station* FirstStopStation(const RouteStop* first) {
  if (!first || !StationIsLive(first->station)) return nullptr;
  return GetStation(first->station);
}

// Phase 1: the best station at the current load ratio, or 0.
uint32_t BestStation(const RouteStop* first, const Station* firstStation, uint32_t trainId) {
  const uint32_t company = g_AiCompanyId;
  uint32_t best = 0;
  float bestScore = 0;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    const Station* s = GetStation(id);
    if (first && id == first->station) continue;
    if (!StationIsOfCompany(s, company)) continue;
    if (!first && s->owner != company) continue;
    if (s->deleted && NetGetCommonVersion() > 9004) continue;
    int32_t d = 0;
    if (firstStation) {
      d = DistanceI(firstStation->x, firstStation->y, s->x, s->y);
      if (d > 40 && first->car_list[0] > 1) continue;
    }
    float score = 0;
    for (int k = 0; k < kStationCargoKinds; ++k) score += CargoValue(s, k, d, (d + 60) / 80.0);
    if (s->owner != company) score = trainId % 4 == 1 ? static_cast<float>(score * 0.4) : 0.0f;
    score = static_cast<float>(score * (Random(75, 125) / 100.0));
    if (!(score > bestScore)) continue;
    if (firstStation && !SecondStopRouteFits(s, firstStation, d)) continue;
    best = id;
    bestScore = score;
  }
  return best;
}

struct Candidate {
  uint8_t kind;
  float value;
};

// Phase 2: the stop at station s with its cars shared out among the (at most
// four) most valuable kinds. 0 when the track no longer joins it to the
// first stop's station.
int FillStop(RouteStop* out, uint32_t station, const Station* firstStation) {
  const Station* s = GetStation(station);
  const int32_t year = GameDataYear();
  const int era = year <= 1834 ? 2 : year <= 1849 ? 3 : 4;
  int32_t d = 0;
  if (firstStation) {
    d = DistanceI(firstStation->x, firstStation->y, s->x, s->y);
    if (!TrackRouteExists(firstStation->x, firstStation->y, s->x, s->y)) return 0;
  }
  Candidate cand[kMaxCandidates + 1];
  int count = 0;
  for (int k = 0; k < kStationCargoKinds; ++k) {
    const float v = CargoValue(s, k, d, (d + 20) / 40.0);
    if (!(v > 0)) continue;
    // Only the first three places take a pair ahead of others; the fourth is
    // filled only by appending.
    int at = -1;
    for (int i = 0; i < std::min(count, 3); ++i)
      if (cand[i].value < v) {
        at = i;
        break;
      }
    if (at >= 0) {
      for (int i = count; i > at; --i) cand[i] = cand[i - 1];
      cand[at] = Candidate{static_cast<uint8_t>(k), v};
      if (count < kMaxCandidates) ++count;
    } else if (count < kMaxCandidates) {
      cand[count++] = Candidate{static_cast<uint8_t>(k), v};
    }
  }
  // The cars go to the first kind, then one at a time to a later kind while
  // that lowers the larger value per car.
  int cars[kMaxCandidates] = {era, 0, 0, 0};
  for (int j = 1; j < count; ++j)
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < j; ++i) {
        if (cars[i] <= cars[j]) continue;
        const float vi = cand[i].value, vj = cand[j].value;
        const float after = std::max(vj / static_cast<float>(cars[j] + 2), vi / static_cast<float>(cars[i]));
        const float before = std::max(vj / static_cast<float>(cars[j] + 1), vi / static_cast<float>(cars[i] + 1));
        if (after < before) {
          --cars[i];
          ++cars[j];
        }
      }
  if (era == 4 && cars[0] + cars[1] == 4) --cars[0];
  std::memset(out, 0, sizeof *out);
  out->station = static_cast<uint16_t>(station);
  int n = 0;
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < cars[i] && n < static_cast<int>(sizeof out->car_list); ++c) out->car_list[n++] = cand[i].kind;
  out->car_count = static_cast<uint8_t>(n);
  return 1;
}

}  // namespace

int32_t TrainChooseEngineModel(int32_t speedOnly) {
  const int32_t company = static_cast<int32_t>(g_AiCompanyId);
  int32_t best = -1, bestScore = -1;
  for (int pass = 0; pass < 3 && best < 0; ++pass) {
    for (int n = 0; n < kEngineModelCount; ++n) {
      const EngineModel& m = g_EngineModels[n];
      if (pass == 0 && m.engineClass == kElectricClass) continue;
      if (!EngineModelAvailable(n, company) && !(pass == 2 && EngineInItsYears(m))) continue;
      const double speed = m.topSpeed;
      const double base = speedOnly ? speed : speed * m.power;
      const int32_t score = SaturateToInt(base * (Random(80, 120) / 100.0));
      if (score > bestScore) {
        best = n;
        bestScore = score;
      }
    }
  }
  return best < 0 ? 0 : best;
}

int AiChooseStop(RouteStop* out, const RouteStop* first, uint32_t trainId) {
  const Station* firstStation = FirstStopStation(first);
  // A second stop needs the first one's station to measure from.
  if (first && !firstStation) return 0;
  uint32_t station;
  while ((station = BestStation(first, firstStation, trainId)) == 0) {
    if (g_AiLoadRatio >= kLoadRatioLimit) return 0;
    g_AiLoadRatio += 1.0f;
  }
  return FillStop(out, station, firstStation);
}
