// The values of the condition keywords: game, company, player, territory and
// station figures. A keyword whose company, player or territory is not in
// scope, or whose parameter names no live record of its kind, gives 0.
#include <algorithm>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/random.h"
#include "scenario/events/condition.h"
#include "scenario/events/trigger_keywords.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "world/buildings/station_networks.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"

// The latest result of keyword kinds 91, 92 and 105 to 109, kept so that a message can show it as
// (COMPANY_T2T_LOADS). Each evaluation of such a kind overwrites it.
int32_t g_EventLastTerritoryLoads = 0;

namespace {
constexpr int kCargoKinds = 44;
constexpr uint8_t kTrackVisited = 0x80;

// Truncation toward zero, held within 32 bits.
int32_t Trunc(double v) {
  // NaN is the one value unequal to itself and gives 0. The limits are tested before the cast
  // because converting a double outside the range is undefined in C++: 3e9 becomes INT32_MAX,
  // while -2.9 becomes -2.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Null stands for no company, territory 0 or an id past the array; callers turn it into the value
// 0.
const CompanyTerritoryBlock* Block(const Company* c, uint32_t territory) {
  return c && territory > 0 && territory < kTerritoryIdLimit ? &c->territories[territory] : nullptr;
}
// The range test is needed besides the live test because the parameter also indexes the
// per-territory arrays of a company.
bool TerritoryParameter(int32_t p) { return p > 0 && static_cast<uint32_t>(p) < kTerritoryIdLimit && LiveTerritory(p); }
// Cargo 0 is valid, unlike record ids, where 0 means none.
bool CargoParameter(int32_t p) { return p >= 0 && p < kCargoKinds; }

int32_t TerritoryLoads(int32_t v) {
  g_EventLastTerritoryLoads = v;
  return v;
}

// True also for a territory without a single cell and when there is no map. The cell count is
// formed in 64 bits so that width times height cannot overflow. A territory of water alone costs a
// scan of the whole map at each evaluation.
bool AllWater(uint32_t territory) {
  if (!g_MapCells) return true;
  const int64_t cells = static_cast<int64_t>(g_MapWidth) * g_MapHeight;
  for (int64_t i = 0; i < cells; ++i)
    if (g_MapCells[i].territory == territory && TerrainClassOfType(MapCellTerrain(g_MapCells[i])) != kTerrainWater)
      return false;
  return true;
}

int32_t VisitedTrackPieces() {
  if (!g_TrackPiecePool) return 0;
  int32_t n = 0;
  for (uint32_t id = 1; id < g_TrackPiecePool->capacity; ++id)
    if (TrackPieceIsLive(id) && (GetTrackPiece(id)->flags & kTrackVisited)) ++n;
  return n;
}

// A company founded in the current year has no previous year and gives 0. One founded in 1900
// gives its first figure in 1901, that of 1900.
int32_t IndustryProfitLastYear(const Company* c) {
  const int32_t year = g_GameState.date.year;
  if (c->founding_year >= year) return 0;
  return Trunc(CompanyIncomeByYear(c, year - 1, 3));
}

// Computes one keyword for the given scope, with p as the keyword's parameter. Many cases use c,
// pl or t without a null test and rely on the scope check before the switch. A keyword's row in
// g_TriggerKeywords must therefore set the needs flag for each scope its case dereferences.
int32_t Value(uint32_t kind, int32_t p, uint32_t company, uint32_t player, uint32_t territory, bool localRandom) {
  const GameState& g = g_GameState;
  const Company* c = company ? LiveCompany(company) : nullptr;
  const Player* pl = player ? LivePlayer(player) : nullptr;
  const Territory* t = territory ? LiveTerritory(territory) : nullptr;
  const CompanyTerritoryBlock* b = t ? Block(c, territory) : nullptr;
  const TriggerKeyword& row = g_TriggerKeywords[kind];
  if ((row.needsCompany && !c) || (row.needsPlayer && !pl) || (row.needsTerritory && !t)) {
    // These are the kinds whose cases go through TerritoryLoads. Resetting the figure here keeps a
    // message from showing that of an earlier condition, so a new kind using TerritoryLoads
    // belongs in this list too.
    if (kind == 91 || kind == 92 || (kind >= 105 && kind <= 109)) g_EventLastTerritoryLoads = 0;
    return 0;
  }
  switch (kind) {
    case 0: return localRandom ? RandomRangeLibc(1, 10000) : Random(1, 10000);
    case 1: return 1;
    case 2: return 0;
    case 3: return static_cast<int32_t>(ActivePlayerCount());
    case 4: return static_cast<int32_t>(ActiveCompanyCount());
    case 5: {
      const Company* x = LiveCompany(p);
      return x && x->active ? 1 : 0;
    }
    case 6: {
      const Player* x = LivePlayer(p);
      return x && x->active ? 1 : 0;
    }
    // Full years since the start, with the current year counted on 28 December. A game begun in
    // 1850 gives 2 during 1852 but 3 on 28 December 1852.
    case 7: return g.date.year - g.start_date.year + (g.date.month == 12 && g.date.day == 28 ? 1 : 0);
    case 8: return g.start_date.year;
    case 9: return g.date.year;
    case 10: return g.date.month;
    // Year and month in one number that sorts by date: March 1866 is 186603.
    case 11: return g.date.year * 100 + g.date.month;
    case 12: return static_cast<int32_t>(g.economy_state);
    case 13: return static_cast<int32_t>(g.loads_this_year);
    case 14: return static_cast<int32_t>(g.loads_lifetime);
    case 15: return static_cast<int32_t>(g.track_cells);
    case 16: return static_cast<int32_t>(g.single_track_cells);
    case 17: return static_cast<int32_t>(g.double_track_cells);
    case 18: return static_cast<int32_t>(g.electric_track_cells);
    // Consecutive kinds pick consecutive variables: 19 reads variables[0] and 22 reads
    // variables[3]. Kinds 39 to 42, 60 to 63 and 70 to 73 work alike for company, player and
    // territory.
    case 19: case 20: case 21: case 22: return static_cast<int32_t>(g.variables[kind - 19]);
    case 23: return Trunc(CompanyBalanceItem(c, 0));
    // The min lets item 0 count only when it is negative. With item 6 at -200, an item 0 of -50
    // gives 250, while one of 50 gives 200.
    case 24: return Trunc(-(CompanyBalanceItem(c, 6) + std::min(CompanyBalanceItem(c, 0), 0.0)));
    // Here a negative item 0 is added back: item 8 at 1000 and item 0 at -50 give 1050.
    case 25: return Trunc(CompanyBalanceItem(c, 8) - std::min(CompanyBalanceItem(c, 0), 0.0));
    case 26: return Trunc(CompanyBalanceItem(c, 9));
    case 27: return Trunc(CompanyIncomeThisYear(c, 14));
    case 28: return Trunc(CompanyIncomeLifetime(c, 14));
    case 29: return Trunc(CompanyIncomeThisYear(c, 13));
    case 30: return Trunc(CompanyIncomeLifetime(c, 13));
    case 31: return static_cast<int32_t>(c->loads_this_year);
    case 32: return static_cast<int32_t>(c->loads_lifetime);
    case 33: return static_cast<int32_t>(c->track_cells);
    case 34: return static_cast<int32_t>(c->single_track_cells);
    case 35: return static_cast<int32_t>(c->double_track_cells);
    case 36: return static_cast<int32_t>(c->electrified_cells);
    // Integer division drops the remainder, so a standing of 250 reads as 2.
    case 37: return CompanyTerritoryStanding(c, 0) / 100;
    case 38: return static_cast<int32_t>(company);
    case 39: case 40: case 41: case 42: return c->variables[kind - 39];
    case 43: return TerritoryParameter(p) && PlacesLinkedByStations(static_cast<int32_t>(territory), 0, p, 0, static_cast<int32_t>(company));
    case 44: return LiveCity(p) && PlacesLinkedByStations(static_cast<int32_t>(territory), 0, p, 1, static_cast<int32_t>(company));
    case 45: return b ? CompanyTerritoryStanding(c, static_cast<int32_t>(territory)) / 100 : 0;
    case 46: return b ? (b->access & kAccessTrains) != 0 : 0;
    case 47: return b ? (b->access & kAccessTrack) != 0 : 0;
    case 48: return b ? (b->access & kAccessStations) != 0 : 0;
    case 49: return b ? (b->access & kAccessBuildings) != 0 : 0;
    case 50: return b ? b->access != 0 : 0;
    case 51: return b ? b->track_cells : 0;
    case 52: return b ? b->loads_in_year : 0;
    case 53: return b ? b->loads_in_life : 0;
    case 54: return Trunc(pl->cash);
    case 55: return Trunc(PlayerHoldingsValue(pl, 0));
    case 56: return Trunc(PlayerNetWorth(pl));
    case 57: return pl->chaired_company != 0 && LiveCompany(pl->chaired_company) ? 1 : 0;
    // The chaired company's id is given only while that company is live, so an id left from a
    // removed one reads as 0.
    case 58: return LiveCompany(pl->chaired_company) ? static_cast<int32_t>(pl->chaired_company) : 0;
    case 59: return static_cast<int32_t>(player);
    case 60: case 61: case 62: case 63: return pl->variables[kind - 60];
    case 64: return t->track_cells;
    case 65: return t->loads_this_year;
    case 66: return static_cast<int32_t>(t->loads_lifetime);
    // Kinds 67 and 68 make the same calls as 43 and 44 but pass company 0 instead of the company
    // in scope.
    case 67: return TerritoryParameter(p) && PlacesLinkedByStations(static_cast<int32_t>(territory), 0, p, 0, 0);
    case 68: return LiveCity(p) && PlacesLinkedByStations(static_cast<int32_t>(territory), 0, p, 1, 0);
    case 69: return static_cast<int32_t>(territory);
    case 70: case 71: case 72: case 73: return static_cast<int32_t>(t->variables[kind - 70]);
    case 91: return TerritoryLoads(b && TerritoryParameter(p) ? b->loads_in_by_origin[p] : 0);
    // Adds both directions: loads from p into the territory in scope and loads from there into p.
    // With 12 one way and 5 the other the value is 17. Both blocks must exist, otherwise the
    // result is 0.
    case 92: {
      const CompanyTerritoryBlock* other = TerritoryParameter(p) ? Block(c, static_cast<uint32_t>(p)) : nullptr;
      return TerritoryLoads(b && other ? b->loads_in_by_origin[p] + other->loads_in_by_origin[territory] : 0);
    }
    // The 1 is added so that 0 stays free for a game outside a campaign; campaign_kind 0 gives 1.
    case 93: return g_GameFileHeader.campaign_game ? static_cast<int32_t>(g_GameOptions.campaign_kind) + 1 : 0;
    case 94: return g_GameFileHeader.campaign_game ? static_cast<int32_t>(g_GameOptions.difficulty) + 1 : 0;
    case 95: {
      const Station* s = LiveStation(p);
      return s && !s->deleted ? s->visited : 0;
    }
    case 96: return StationsCountVisited();
    case 97: case 101: return IndustryProfitLastYear(c);
    case 98: return Trunc(CompanyBalanceItem(c, 5));
    case 99: return g.multiplayer ? 1 : 0;
    case 100: return g.multiplayer ? 0 : 1;
    case 102: return Trunc(CompanyIncomeLifetime(c, 3));
    case 103: case 104: return 0;
    case 105: return TerritoryLoads(b && TerritoryParameter(p) ? b->loads_out_by_destination[p] : 0);
    case 106: return TerritoryLoads(b && CargoParameter(p) ? b->loads_in_by_cargo_year[p] : 0);
    case 107: return TerritoryLoads(b && CargoParameter(p) ? b->loads_in_by_cargo_life[p] : 0);
    case 108: return TerritoryLoads(b && CargoParameter(p) ? b->loads_out_by_cargo_year[p] : 0);
    case 109: return TerritoryLoads(b && CargoParameter(p) ? b->loads_out_by_cargo_life[p] : 0);
    // The company's total for one cargo over all its territory blocks. The sum does not pass
    // through TerritoryLoads, so the figure kept for messages stays as it was.
    case 110: case 111: {
      if (!CargoParameter(p)) return 0;
      int32_t sum = 0;
      for (const CompanyTerritoryBlock& x : c->territories)
        sum += kind == 110 ? x.loads_in_by_cargo_year[p] : x.loads_in_by_cargo_life[p];
      return sum;
    }
    // An average over load miles: a sum of 1200 over 40 load miles gives 30. With no load miles
    // the divisor becomes 1 to avoid dividing by zero.
    case 112: return static_cast<int32_t>(c->speed_sum_this_year / (c->load_miles_this_year ? c->load_miles_this_year : 1));
    case 113: return static_cast<int32_t>(c->speed_sum_lifetime / (c->load_miles_lifetime ? c->load_miles_lifetime : 1));
    case 114: return VisitedTrackPieces();
    case 115: return AllWater(territory) ? 1 : 0;
    case 116: return c->track_cells_remaining;
    case 117: {
      const Company* own = company ? LiveCompany(company) : nullptr;
      return own && TerritoryParameter(p) && own->territories[p].access != 0 ? 1 : 0;
    }
    default: return 0;
  }
}

// The ids of the class's records in pool order.
RecordPool* ClassPool(uint32_t which) {
  // The numbers match those assigned to which in ConditionKeywordValue; the two must change
  // together.
  return which == 0 ? g_CompanyPool : which == 1 ? g_PlayerPool : g_TerritoryPool;
}
}  // namespace

// A negative selector asks for the plain value. Any other turns the keyword into a test, 1 or 0,
// of whether the record in scope has the highest or lowest value of its class. Returns 1 on
// success; on 0 the error has been reported and *out is untouched.
int ConditionKeywordValue(int32_t* out, ConditionErrorText* error, uint32_t kind, int32_t parameter, uint32_t company,
                          uint32_t player, uint32_t territory, int32_t selector, bool localRandom) {
  if (kind >= kKeywordCount) {
    ConditionFail(error, kErrorNotOneValue, nullptr, nullptr, nullptr);
    return 0;
  }
  if (selector < 0) {
    *out = kind == kKindConstant ? parameter : Value(kind, parameter, company, player, territory, localRandom);
    return 1;
  }
  const TriggerKeyword& row = g_TriggerKeywords[kind];
  if (!TriggerKeywordHasClass(kind)) {
    ConditionFail(error, kErrorClassTestNeedsScope, row.name, nullptr, nullptr);
    return 0;
  }
  uint32_t which, own;
  // The first scope that is both given and needed decides the class. A keyword needing company and
  // territory thus compares companies, with the territory held fixed.
  if (company && row.needsCompany) which = 0, own = company;
  else if (player && row.needsPlayer) which = 1, own = player;
  else if (territory && row.needsTerritory) which = 2, own = territory;
  else {
    ConditionFail(error, kErrorClassTestWithoutScope, row.name, nullptr, nullptr);
    return 0;
  }
  const RecordPool* pool = ClassPool(which);
  // Any selector of 0 or more other than kKindHighestInClass asks for the lowest.
  const bool highest = selector == static_cast<int32_t>(kKindHighestInClass);
  int32_t ownValue = 0, best = 0;
  // Tells "no rival yet" apart from a rival whose value is 0. A record alone in its class passes
  // the test. The final comparison is strict, so a tie fails: 30 against a best of 30 gives 0.
  bool others = false;
  for (uint32_t id = 1; pool && id < pool->capacity; ++id) {
    if (!PoolIdIsLive(pool, id)) continue;
    // Only the id of the compared class varies, and the parameter is passed as 0, so the caller's
    // parameter plays no part in a class test.
    const int32_t v = Value(kind, 0, which == 0 ? id : company, which == 1 ? id : player, which == 2 ? id : territory,
                            localRandom);
    if (id == own) {
      ownValue = v;
    } else if (!others || (highest ? v > best : v < best)) {
      best = v;
      others = true;
    }
  }
  *out = !others || (highest ? ownValue > best : ownValue < best) ? 1 : 0;
  return 1;
}
