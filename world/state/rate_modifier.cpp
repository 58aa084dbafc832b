/*
 * Combines percentage entries of the game, a company, a player and a territory into one factor or
 * one sum, and decides from them which engines and station improvements can be had. Availability
 * starts with checks that can settle the answer early, then falls back on the years in the game's
 * tables. For engines the sum acts as an override whose sign decides.
 */
#include "world/state/rate_modifier.h"

#include "sim/trains/engine_model.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_data_access.h"

namespace {

constexpr float kFloor = 0.01f;

// Changes f by entry percent: 2 with 50 gives 3, and 2 with -98 gives 0.04. From -99 down the
// result stays at one hundredth of f, so it can't reach zero or turn negative.
float Apply(float f, int entry) {
  // f is always finite, so adding f * 0 / 100 gives f again: spare the division.
  if (entry == 0) return f;
  if (entry <= -99) return static_cast<float>(static_cast<double>(f) * 0.01);
  return static_cast<float>(static_cast<double>(f) + static_cast<double>(f) * entry / 100.0);
}

}  // namespace

// A kind outside the table has no game entry and no holder entries, so it
// gives the factor 1 and the sum 0.
double GetRateModifier(int kind, int32_t company, int32_t player, int32_t territory) {
  return RateModifierOf(FindModifierHolders(company, player, territory), kind);
}

// Entries compound instead of adding up: game 20 and company -50 give 1.2, then 0.6. Each step
// rounds to float, so reordering or merging steps can change the last digits.
double RateModifierOf(const ModifierHolders& holders, int kind) {
  const ModifierEntries e = ModifierEntriesOf(holders, kind);
  const int g = e.game;
  float f = g == 0 ? 1.0f : g <= -99 ? kFloor : static_cast<float>(1.0 + g / 100.0);
  if (e.company) f = Apply(f, e.companyEntry);
  if (e.player) f = Apply(f, e.playerEntry);
  if (e.territory) f = Apply(f, e.territoryEntry);
  // Several cuts together can pass below the floor: two entries of -99 alone would give 0.0001,
  // which is raised to 0.01.
  if (f < kFloor) f = kFloor;
  return f;
}

// A plain sum with no floor, so it can be negative; a holder that isn't present adds nothing.
int32_t GetIntModifier(int kind, int32_t company, int32_t player, int32_t territory) {
  const ModifierEntries e = FindModifierEntries(kind, company, player, territory);
  int32_t sum = e.game;
  if (e.company) sum += e.companyEntry;
  if (e.player) sum += e.playerEntry;
  if (e.territory) sum += e.territoryEntry;
  return sum;
}

bool EngineModelAvailable(int model, int32_t company) {
  if (model < 0 || model >= kEngineModelCount) return false;
  // The entries for engine models lie in two separate runs of kinds: model 61 reads kind 188,
  // model 62 reads kind 305.
  const int32_t k = GetIntModifier(model <= 61 ? 127 + model : 243 + model, company, 0, 0);
  // A negative sum bars the model and a positive one grants it, whatever its enable flags and
  // years say. Only zero goes on to the tables.
  if (k < 0) return false;
  if (k > 0) return true;
  const EngineModel& m = g_EngineModels[model];
  if (m.enabled == 0 || GameEngineEnableFlag(model) == 0) return false;
  const VehicleType& v = g_VehicleTypes[m.engineVehicleType];
  const int32_t year = GameDataYear(), month = GameDataMonth();
  const int32_t first = v.firstYear, last = v.lastYear;
  // The first year counts from month 6 on, the last year counts in full.
  return (year > first || (year == first && month >= 6)) && year <= last;
}

bool AnyEngineOfClass2Available(int32_t company, bool allowMore) {
  // Free editing answers yes even when allowMore is false; the setting needs allowMore.
  if ((allowMore && GameSettingsWordAt(100) != 0) || GameFreeEditFlag()) return true;
  for (int n = 0; n < kEngineModelCount; ++n)
    if (g_EngineModels[n].engineClass == 2 && EngineModelAvailable(n, company)) return true;
  return false;
}

bool StationImprovementAvailable(int row) { return StationImprovementAvailableWith(row, true); }

bool StationImprovementAvailableWith(int row, bool allowMore) {
  if (row < 0 || row >= kStationImprovementCount) return false;
  // Under the alternate economy just rows 0 to 4, 10, 11 and 21 remain, and the setting tested
  // below can't bring the others back.
  if (AlternateEconomy() && !(row <= 4 || row == 10 || row == 11 || row == 21)) return false;
  const StationImprovement& s = g_StationImprovements[row];
  const int64_t year = GameDataYear(), month = GameDataMonth();
  const int64_t first = s.firstYear, last = s.lastYear;
  const bool inYears = (year > first || (year == first && month >= 9)) && year <= last;
  // The setting lifts the limit on years, but a row not marked present stays unavailable.
  if (inYears || (allowMore && GameSettingsWordAt(96) != 0)) return s.present != 0;
  return false;
}
