/*
 * Combines the modifier tables of the game, a company, a player and a territory, and decides which
 * engines and station improvements are available. GetRateModifier multiplies the entries into a
 * factor, while GetIntModifier adds them up. EngineModelAvailable lets that sum override its flags
 * and years; StationImprovementAvailable uses no modifier and goes by the date, the settings and
 * its own table.
 */
#include "world/rate_modifier.h"

#include "sim/engine_model.h"
#include "sim/station_improvement.h"
#include "sim/vehicle_type.h"
#include "world/game_data_access.h"

namespace {

constexpr float kFloor = 0.01f;

// An entry is a percentage change: 50 takes 1.2 to 1.8. From -99 down it leaves a hundredth, so
// the factor stays positive.
float Apply(float f, int entry) {
  if (entry <= -99) return static_cast<float>(static_cast<double>(f) * 0.01);
  return static_cast<float>(static_cast<double>(f) + static_cast<double>(f) * entry / 100.0);
}

// The tables that take part, in order: company, player (given, or the
// company's chairman), territory.
struct Holders {
  const int16_t* company = nullptr;
  const int16_t* player = nullptr;
  const int16_t* territory = nullptr;
};

Holders FindHolders(int32_t company, int32_t player, int32_t territory) {
  Holders h;
  if (company != 0) {
    h.company = CompanyModifierTable(company);
    // The chairman stands in only when the company has a table and the caller named no player.
    if (h.company && player == 0) player = CompanyChairman(company);
  }
  if (player != 0) h.player = PlayerModifierTable(player);
  if (territory != 0) h.territory = TerritoryModifierTable(territory);
  return h;
}

bool KindInTable(int kind) { return kind >= 0 && kind < kModifierKinds; }

}  // namespace

double GetRateModifier(int kind, int32_t company, int32_t player, int32_t territory) {
  if (!KindInTable(kind)) return 1.0;
  const int g = GameModifierTable()[kind];
  float f = g <= -99 ? kFloor : static_cast<float>(1.0 + g / 100.0);
  const Holders h = FindHolders(company, player, territory);
  if (h.company) f = Apply(f, h.company[kind]);
  if (h.player) f = Apply(f, h.player[kind]);
  if (h.territory) f = Apply(f, h.territory[kind]);
  // Several cuts multiply below the floor: two entries of -99 give 0.0001, lifted back to 0.01.
  if (f < kFloor) f = kFloor;
  return f;
}

int32_t GetIntModifier(int kind, int32_t company, int32_t player, int32_t territory) {
  if (!KindInTable(kind)) return 0;
  int32_t sum = GameModifierTable()[kind];
  const Holders h = FindHolders(company, player, territory);
  if (h.company) sum += h.company[kind];
  if (h.player) sum += h.player[kind];
  if (h.territory) sum += h.territory[kind];
  return sum;
}

bool EngineModelAvailable(int model, int32_t company) {
  if (model < 0 || model >= kEngineModelCount) return false;
  // The kinds lie in two runs: model 61 reads kind 188, model 62 reads kind 305. A negative sum
  // bars the model and a positive one allows it whatever its dates; only 0 goes on to the checks
  // below.
  const int32_t k = GetIntModifier(model <= 61 ? 127 + model : 243 + model, company, 0, 0);
  if (k < 0) return false;
  if (k > 0) return true;
  const EngineModel& m = g_EngineModels[model];
  if (m.enabled == 0 || GameEngineEnableFlag(model) == 0) return false;
  const VehicleType& v = g_VehicleTypes[m.engineVehicleType];
  const int32_t year = GameDataYear(), month = GameDataMonth();
  const int32_t first = v.firstYear, last = v.lastYear;
  // With first year 1850 the model appears in June 1850; it stays through the whole of its last
  // year.
  return (year > first || (year == first && month >= 6)) && year <= last;
}

bool AnyEngineOfClass2Available() {
  if (GameSettingsWordAt(100) != 0 || GameFreeEditFlag()) return true;
  for (int n = 0; n < kEngineModelCount; ++n)
    if (g_EngineModels[n].engineClass == 2 && EngineModelAvailable(n, CurrentCompanyId())) return true;
  return false;
}

bool StationImprovementAvailable(int row) {
  if (row < 0 || row >= kStationImprovementCount) return false;
  if (AlternateEconomy() && !(row <= 4 || row == 10 || row == 11 || row == 21)) return false;
  const StationImprovement& s = g_StationImprovements[row];
  const int64_t year = GameDataYear(), month = GameDataMonth();
  const int64_t first = s.firstYear, last = s.lastYear;
  const bool inYears = (year > first || (year == first && month >= 9)) && year <= last;
  // The setting lifts the year limits but not the row's own present flag.
  if (inYears || GameSettingsWordAt(96) != 0) return s.present != 0;
  return false;
}
