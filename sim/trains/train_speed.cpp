#include "sim/trains/train_speed.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/strutil.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_grade.h"
#include "sim/trains/train_memo.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "sim/trains/vehicle_type.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/track/track.h"

int32_t g_FastTrains = 0;

namespace {

constexpr int32_t kOne = 65536;
constexpr int kPowerModifier = 42;      // and 43 + engine class
constexpr int kTopSpeedModifier = 35;   // and 36 + engine class
constexpr int32_t kMaxWearYears = 50;
constexpr int kWaterSpanBridgeType = 3;

double ClassModifiers(int base, const EngineModel& m, const ModifierHolders& holders) {
  return RateModifierOf(holders, base) * RateModifierOf(holders, base + 1 + m.engineClass);
}

const EngineModel* ModelOrNull(int32_t model) {
  return model >= 0 && model < kEngineModelCount ? &g_EngineModels[model] : nullptr;
}

int32_t ComputeSpeed(const EngineModel& m, int32_t model, int32_t load, int slow, int32_t age,
                     const ModifierHolders& holders, double grade) {
  if (age < 0) age = 0;  // an engine year ahead of the date (a damaged record) counts as new
  const double wear = (age < kMaxWearYears ? age : kMaxWearYears) * 0.005;
  if (grade > 0.0) grade = grade + 4.0 * grade * grade;
  const int32_t l = SaturateToInt(TrainEffectiveLoad(load, slow, model, grade) * (1.0 + wear));
  double power = m.power * ClassModifiers(kPowerModifier, m, holders) * 0.92;
  if (power < 1.0) power = 1.0;
  // pow (x, 0) is 1 exactly: an unloaded train spares the call.
  const double fade = l == 0 ? 1.0 : std::pow(0.98, l / power);
  int32_t s = SaturateToInt(static_cast<double>(m.topSpeed) * kOne * fade);
  s = SaturateToInt(s * (1.0 - wear));
  if (slow) s = SaturateToInt(s * 0.6);
  s = SaturateToInt(s * ClassModifiers(kTopSpeedModifier, m, holders));
  return s > 65535 ? s : kOne;
}

// TrainComputeSpeed of the model's row m (ModelOrNull), reusing the train's
// last result when every input is the same.
int32_t ComputeSpeedMemo(TrainMemo* memo, const EngineModel* m, int32_t model, int32_t load, int slow, int32_t age,
                         const ModifierHolders& holders, const MemoModifierInputs* inputs, double grade) {
  if (!m) return kOne;
  if (!memo) return ComputeSpeed(*m, model, load, slow, age, holders, grade);
  int32_t key[kSpeedMemoInputs];
  uint64_t bits;
  std::memcpy(&bits, &grade, sizeof bits);
  key[0] = model;
  key[1] = load;
  key[2] = slow;
  key[3] = age;
  key[4] = static_cast<int32_t>(static_cast<uint32_t>(bits));
  key[5] = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
  key[6] = m->topSpeed;
  key[7] = m->power;
  key[8] = m->freeLoad;
  key[9] = static_cast<int32_t>(m->engineWeight);
  key[10] = m->engineClass;
  const MemoModifierInputs read = inputs ? *inputs : MemoModifierInputsOf(holders);
  key[11] = read.present;
  const MemoModifierTables& tables = read.tables;
  PutModifierEntries(key + 12, tables, kPowerModifier);
  PutModifierEntries(key + 14, tables, kPowerModifier + 1 + m->engineClass);
  PutModifierEntries(key + 16, tables, kTopSpeedModifier);
  PutModifierEntries(key + 18, tables, kTopSpeedModifier + 1 + m->engineClass);
  int32_t speed;
  if (memo->speed.Find(key, &speed)) return speed;
  speed = ComputeSpeed(*m, model, load, slow, age, holders, grade);
  memo->speed.Store(key, speed);
  return speed;
}

// The units whose grades make the average, with whether each is on the map.
struct GradeUnits {
  const TrainUnit* unit[2];
  bool onMap[2];
  int n = 0;
  void Put(const TrainUnit* u, bool on) {
    unit[n] = u;
    onMap[n] = on;
    ++n;
  }
};

void VerifyKept(double kept, double plain, const char* what, uint32_t trainId) {
  if (std::memcmp(&kept, &plain, sizeof kept) != 0) TrainKeptDiffers(what, trainId);
}

double PlainGrade(const GradeUnits& picked, bool fixed) {
  TrainGradeSum grades;
  for (int i = 0; i < picked.n; ++i) grades.AddOnMap(picked.unit[i], fixed, picked.onMap[i]);
  return grades.Average();
}

// The average grade of the picked units, kept across steps while their own
// inputs and the heights are the same: most steps leave a train's lead units
// on the cells they were on. A unit's cell and sides are read as they lie in
// the record; whether the cell is on the map follows from the cell and the
// grid, which the stamp covers.
static_assert(offsetof(TrainUnit, y) == offsetof(TrainUnit, x) + 2, "a unit's cell is read as one word");
static_assert(offsetof(TrainUnit, exit_side) == offsetof(TrainUnit, entry_side) + 1, "its sides as one half-word");
double KeptGrade(TrainMemo* memo, uint32_t trainId, const GradeUnits& picked, bool fixed) {
  if (!memo) return PlainGrade(picked, fixed);
  int32_t key[kGradeKeepInputs] = {picked.n, 0, 0, 0, 0};
  uint16_t weights[2];
  for (int i = 0; i < picked.n; ++i) {
    const TrainUnit* u = picked.unit[i];
    uint32_t cell;
    uint16_t sides;
    std::memcpy(&cell, &u->x, sizeof cell);
    std::memcpy(&sides, &u->entry_side, sizeof sides);
    weights[i] = TrainUnitWeightUnder(u, fixed);
    key[1 + 2 * i] = static_cast<int32_t>(cell);
    key[2 + 2 * i] = static_cast<int32_t>(sides | static_cast<uint32_t>(weights[i]) << 16);
  }
  TrainGradeKeep& keep = memo->grade;
  int32_t differ = keep.stamp != g_VertexHeightsStamp;
  for (size_t i = 0; i < kGradeKeepInputs; ++i) differ |= keep.key[i] ^ key[i];
  if (!differ) {
    if (g_TrainVerifyKept) VerifyKept(keep.grade, PlainGrade(picked, fixed), "grade", trainId);
    return keep.grade;
  }
  TrainGradeSum grades;
  for (int i = 0; i < picked.n; ++i) grades.AddWeighing(picked.unit[i], picked.onMap[i], weights[i]);
  keep.grade = grades.Average();
  keep.stamp = g_VertexHeightsStamp;
  for (size_t i = 0; i < kGradeKeepInputs; ++i) keep.key[i] = key[i];
  return keep.grade;
}

}  // namespace

int BridgeSeverity(int bridgeType) {
  static const int kSeverity[5] = {0, 4, 1, 3, 2};
  return bridgeType >= 0 && bridgeType < 5 ? kSeverity[bridgeType] : 0;
}

int32_t TrainEffectiveLoad(int32_t load, int heavy, int32_t model, double grade) {
  const EngineModel* m = ModelOrNull(model);
  if (!m) return 0;
  if (heavy) load = SaturateToInt(load * 1.4);
  double l;
  if (grade > 0.0)
    l = load * std::pow(grade * 20.0 + 1.0, 2.3);
  else
    l = load * (1.0 + 10.0 * (grade < -0.03 ? -0.03 : grade));
  const double rest = static_cast<double>(SaturateToInt(l)) - m->freeLoad - static_cast<double>(m->engineWeight);
  return rest > 0.0 ? SaturateToInt(rest) : 0;
}

int32_t TrainComputeSpeed(int32_t model, int32_t load, int slow, int32_t age, int32_t company, int32_t territory,
                          double grade) {
  const EngineModel* m = ModelOrNull(model);
  if (!m) return kOne;
  return ComputeSpeed(*m, model, load, slow, age, FindModifierHolders(company, 0, territory), grade);
}

int32_t TrainTargetSpeed(Train* train, int* slow) {
  return TrainTargetSpeedWith(train, slow,
                              FindModifierHolders(static_cast<int32_t>(train->owner), 0, train->territory));
}

int32_t TrainTargetSpeedWith(Train* train, int* slow, const ModifierHolders& holders, int32_t* engineModel,
                             const MemoModifierInputs* memoInputs) {
  *slow = 0;
  if (train->broken_down || train->crashed || train->out_of_service) {
    if (engineModel) *engineModel = TrainGetEngineModel(train);
    return 0;
  }
  int worst = 0;
  // The first two units give the average grade (as TrainAverageGrade does
  // it): they are picked on the same walk, the second after it when the walk
  // stops early.
  GradeUnits picked;
  const bool gather = train->on_map != 0;
  int gathered = 0;
  const TrainUnit* stoppedAt = nullptr;
  // The walk starts at the lead unit when it is live, which is where the
  // engine model is read: its liveness is not tested a second time.
  const TrainUnit* lead = nullptr;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    if (gathered == 0) lead = unit;
    if (!unit->placed) {
      if (gathered < 2) ++gathered;
      return true;
    }
    const MapCell* cell = MapCellOnMap(unit->x, unit->y);
    if (gathered < 2) {
      ++gathered;
      if (gather) picked.Put(unit, cell != nullptr);
    }
    const int turn = (unit->entry_side - unit->exit_side + 8) & 7;
    if (turn != 0 && turn != 4) {
      *slow = 1;
      stoppedAt = unit;
      return false;
    }
    // Only a bridge cell has a piece worth reading.
    if (!cell || !((cell->b2 & kCellRiverBridge) || (cell->b3 & kCellWaterSpan))) return true;
    if (!TrackPieceIsLive(cell->track_piece)) return true;
    const TrackPiece* piece = GetTrackPiece(cell->track_piece);
    if ((cell->b2 & kCellRiverBridge) && BridgeSeverity(piece->bridge_type) > BridgeSeverity(worst))
      worst = piece->bridge_type;
    if ((cell->b3 & kCellWaterSpan) && (piece->span & kTrackSpanBuilt) &&
        BridgeSeverity(kWaterSpanBridgeType) > BridgeSeverity(worst))
      worst = kWaterSpanBridgeType;
    return true;
  });
  if (gathered == 1 && stoppedAt && gather) {
    const uint32_t next = stoppedAt->next;
    if (next && TrainUnitIsLive(next)) {
      const TrainUnit* unit = GetTrainUnit(next);
      if (unit->placed) picked.Put(unit, MapCellOnMap(unit->x, unit->y) != nullptr);
    }
  }
  TrainMemo* memo = TrainMemoOf(train->id);
  double grade = picked.n ? KeptGrade(memo, train->id, picked, FixedConsistOption()) : 0.0;
  if (train->sand <= 1.0f) grade *= 2.0;
  const int32_t model = lead ? TrainUnitEngineModel(lead) : -1;
  if (engineModel) *engineModel = model;
  const int32_t age = static_cast<int32_t>(g_GameState.date.year) - static_cast<int32_t>(train->engine_year);
  const EngineModel* m = ModelOrNull(model);
  int32_t speed = ComputeSpeedMemo(memo, m, model, static_cast<int32_t>(train->total_weight), *slow, age, holders,
                                   memoInputs, grade);
  // Speed times setting first, then / 85: the order every peer must share.
  speed = SaturateToInt(static_cast<float>(speed) * train->speed_setting / 85.0f);
  if (worst == 3) {
    speed = SaturateToInt(speed * 0.7);
    *slow = 1;
  } else if (worst == 1) {
    speed = SaturateToInt(speed * 0.45);
    *slow = 1;
  }
  if (m && m->engineClass == 0 && train->water <= 1.0f) speed = SaturateToInt(speed * 0.5);
  if (g_FastTrains != 0 && TypedSwitchOn(g_FastTrains)) speed = SaturateToInt(speed * 2.0);
  return speed;
}

namespace {
// The model pulling three 40-ton cars on the flat, in whole speed units.
bool ReferenceSpeed(int32_t model, int32_t company, int32_t* units) {
  const EngineModel* m = ModelOrNull(model);
  if (!m) return false;
  *units = TrainComputeSpeed(model, static_cast<int32_t>(m->engineWeight) + 3 * 40, 0, 0, company, 0, 0.0002) >> 16;
  return true;
}
}  // namespace

int32_t TrainEstimateTopSpeed(int32_t model, int32_t company, float setting) {
  int32_t s = 0;
  if (!ReferenceSpeed(model, company, &s)) return 0;
  return SaturateToInt(s * 1.8 * setting / 85.0);
}

int32_t TrainEstimateSpeedOnGrade(double p, uint32_t model, uint32_t company) {
  int32_t s = 0;
  if (model > 0x7FFFFFFFu || !ReferenceSpeed(static_cast<int32_t>(model), static_cast<int32_t>(company), &s)) return 0;
  return SaturateToInt(s * 1.8 * (p / 85.0));
}
