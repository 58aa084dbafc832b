// Counters wrap (u16 per territory, u32 elsewhere) as in the saved records.
// The per-cargo arrays hold 44 kinds: later kinds count in the totals only.
// A territory id outside 0..31 has no block and no record, so its half of a
// delivery is skipped.
#include "economy/company_haulage.h"

#include "economy/company.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"

namespace {

constexpr int kTerritoryBlocks = 32;
constexpr int kCargoCounters = 44;

bool TerritoryIdValid(int32_t t) { return t >= 0 && t < kTerritoryBlocks; }

// A macro, not a function taking a reference: the counters sit at unaligned
// offsets of the packed record.
#define ADD16(counter, n) ((counter) = static_cast<uint16_t>((counter) + (n)))

// The territory record whose id is t, if one is in the pool.
Territory* TerritoryWithId(int32_t t) {
  if (!g_TerritoryPool || t < 1 || !TerritoryIsLive(static_cast<uint32_t>(t))) return nullptr;
  return GetTerritory(static_cast<uint32_t>(t));
}

}  // namespace

void CompanyRecordHaulage(Company* company, uint32_t loads, uint32_t loadMiles, uint32_t speed,
                          int32_t fromTerritory, int32_t toTerritory, const uint8_t* cargoTypes) {
  company->loads_this_year += loads;
  company->loads_lifetime += loads;
  CompanyTerritoryBlock* to = TerritoryIdValid(toTerritory) ? &company->territories[toTerritory] : nullptr;
  CompanyTerritoryBlock* from = TerritoryIdValid(fromTerritory) ? &company->territories[fromTerritory] : nullptr;
  if (to) {
    ADD16(to->loads_in_year, loads);
    ADD16(to->loads_in_life, loads);
    if (from) ADD16(to->loads_in_by_origin[fromTerritory], loads);
  }
  if (from) {
    ADD16(from->loads_out_year, loads);
    ADD16(from->loads_out_life, loads);
    if (to) ADD16(from->loads_out_by_destination[toTerritory], loads);
  }
  for (uint32_t i = 0; cargoTypes && i < loads; ++i) {
    uint8_t c = cargoTypes[i];
    if (c >= kCargoCounters) continue;
    if (to) {
      ADD16(to->loads_in_by_cargo_year[c], 1);
      ADD16(to->loads_in_by_cargo_life[c], 1);
    }
    if (from) {
      ADD16(from->loads_out_by_cargo_year[c], 1);
      ADD16(from->loads_out_by_cargo_life[c], 1);
    }
  }
  if (Territory* t = TerritoryIdValid(toTerritory) ? TerritoryWithId(toTerritory) : nullptr) {
    ADD16(t->loads_this_year, loads);
    t->loads_lifetime += loads;
  }
  uint32_t speedSum = loadMiles * speed;
  company->load_miles_this_year += loadMiles;
  company->load_miles_lifetime += loadMiles;
  company->speed_sum_this_year += speedSum;
  company->speed_sum_lifetime += speedSum;
  GameState& g = g_GameState;
  g.loads_this_year += loads;
  g.loads_lifetime += loads;
  g.load_distance_this_year += loadMiles;
  g.load_distance_lifetime += loadMiles;
  g.load_speed_this_year += speedSum;
  g.load_speed_lifetime += speedSum;
}
