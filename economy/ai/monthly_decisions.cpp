// The month pass of the computer players and each computer company's turn:
// manager, network, trains, industries and money, on its own timetable.
#include <cmath>
#include <cstdint>

#include "economy/ai/ai_players.h"
#include "economy/ai/finance_step.h"
#include "economy/ai/network_building.h"
#include "economy/character_table.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/manager_table.h"
#include "economy/player.h"
#include "economy/territory/territory_rights.h"
#include "platform/backend/backend.h"
#include "platform/core/random.h"
#include "sim/stations/station.h"
#include "sim/stations/station_purchase.h"
#include "sim/trains/ai_trains.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_planning.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

// Runs the computer players once a month: investors first, then each company whose chairman is not
// human. A company's turn goes through manager, network, trains, industry and finance in that
// order, each with its own due date or stamp kept in the company. The helpers take no company
// argument but read the one named by this id, so whoever sets it must put the former value back on
// every way out. Company pointers are fetched again after steps that may change the world.
uint32_t g_AiCompanyId = 0;
// Above zero while the month pass is acting for computer players.
int32_t g_AiActingCounter = 0;
uint32_t g_AiLastPassMs = 0;
uint32_t g_AiLongestPassMs = 0;

namespace {

constexpr int kHeaderComputerPlayersOff = 34545;
constexpr int kHeaderExpansionLevel = 35189;
constexpr int kHeaderFinanceLevel = 35190;

constexpr int kRuleBuildA = 12, kRuleBuildB = 13, kRuleBuildC = 14;
constexpr int kRuleBuyIndustries = 16;

constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kNothingBuiltDelay = 86400;      // 60 days
constexpr uint32_t kTrainPlanningPeriod = 120960;   // 84 days
constexpr uint32_t kIndustryBuyingPeriod = 241920;  // 168 days
constexpr int kElectricClass = 2;

int32_t ClampToInt(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

bool ManagerRowValid(int32_t row) { return row >= 0 && row < kManagerCount; }

// The chosen engine model's record; the choice draws from the generator.
const EngineModel& ChosenEngine() {
  const int32_t model = TrainChooseEngineModel(1);
  // A model number outside the table falls back to the first row.
  return g_EngineModels[model >= 0 && model < kEngineModelCount ? model : 0];
}

// Share of the company's trains whose engine has the class.
double ClassShare(const Company* c, int engineClass) {
  // A company without trains divides by one and so has a share of zero.
  const double trains = c->train_count > 0 ? c->train_count : 1;
  return CompanyCountTrainsOfClass(c, engineClass) / trains;
}

// Estimates what a manager's bonus of the given percent is worth in money over a year, mostly from
// last year's accounts. A kind not listed counts as nothing.
int64_t BonusEstimate(const Company* c, int kind, int percent) {
  const int32_t year = g_GameState.date.year;
  const int32_t lastYear = year - 1;
  const int32_t age = year - c->founding_year;
  const double p = percent / 100.0;
  auto income = [&](int n) { return CompanyIncomeByYear(c, lastYear, n); };
  const double revenue = income(kIncomeRevenueTotal);
  double v = 0.0;
  switch (kind) {
    case 8: case 9: case 10: case 14: {
      // Two years' growth in track value times 1.4, which needs a company older than two years;
      // younger ones are taken at 300000. Growth of 500000 gives 700000, and kind 9 at 10 percent
      // makes that about 49000.
      const double base = age > 2 ? std::trunc(1.4 * (CompanyBalanceByYear(c, lastYear, kBalanceTrack) -
                                                      CompanyBalanceByYear(c, year - 3, kBalanceTrack)))
                                  : 300000.0;
      const double f = kind == 8 ? 0.3 : kind == 9 ? 0.7 : kind == 10 ? 0.2 : 0.1;
      v = base * f * p;
      break;
    }
    case 12: v = income(5) * p; break;
    case 15: v = revenue * 0.01 * p; break;
    case 17: v = income(8) * p; break;
    case 18: v = income(8) * ClassShare(c, 0) * p; break;
    case 20: v = income(8) * ClassShare(c, 2) * p; break;
    case 21: v = income(6) * p; break;
    case 25: v = income(7) * p; break;
    // Kind 26 covers every engine, 27 to 29 the classes 0 to 2. These kinds draw from the
    // generator through ChosenEngine, so changing how many bonuses are valued shifts all later
    // draws.
    case 26: case 27: case 28: case 29: {
      const EngineModel& model = ChosenEngine();
      double m = 2.0;
      if (age > 4) {
        m = c->train_count / 15.0;
        if (m < 1.0) m = 1.0;
      }
      double a = 1.0, s = 1.0;
      if (kind != 26) {
        const int cls = kind - 27;
        s = ClassShare(c, cls);
        a = model.engineClass == cls ? 1.0 : 0.0;
      }
      // The model chosen now weighs 0.7 and the present fleet 0.3. With 45 trains at age five m is
      // 3; half the fleet and the chosen model in the class give 0.85, so a price of 20000 at 10
      // percent yields about 5100.
      v = (0.7 * a + 0.3 * s) * m * model.price * p;
      break;
    }
    // The sign is turned because a lower rate is the gain: a balance of 1000000 with percent -10
    // is worth 40000. This reads the current year, unlike the income kinds.
    case 31: v = CompanyBalanceByYear(c, year, kBalanceBonds) * 0.01 * 0.4 * -percent; break;
    case 35: v = revenue * 0.3 * p; break;
    case 36: v = revenue * 0.3 * ClassShare(c, 0) * p; break;
    case 39: v = revenue * 0.03 * p; break;
    case 41: v = revenue * 0.08 * p; break;
    case 43: v = revenue * 0.18 * ClassShare(c, 0) * p; break;
    case 46: v = revenue * 0.05 * p; break;
    case 49: v = revenue * 0.05 * ClassShare(c, 2) * p; break;
    case 60: v = income(2) * p; break;
    case 61: v = (income(0) + income(1)) * p; break;
    case 62: v = income(0) * p; break;
    case 63: v = income(1) * 0.4 * p; break;
    case 80: case 89: v = income(1) * 0.03 * p; break;
    default: return 0;
  }
  // Also catches a result that is not a number, which could not be converted.
  if (!(v > -9.0e18 && v < 9.0e18)) return 0;
  return static_cast<int64_t>(std::trunc(v));
}

// The table's yearly salary of a manager row.
int64_t Salary(int32_t row) { return g_ManagerTable[row].salary; }

// A company without an active chairman is run by the computer too.
bool ShouldRunCompany(const Company* c) {
  const Player* chairman = AiChairmanOf(c);
  return !chairman || !chairman->human;
}

}  // namespace

Company* AiCurrentCompany() { return g_AiCompanyId ? LiveCompany(g_AiCompanyId) : nullptr; }

Player* AiChairmanOf(const Company* company) {
  if (!company) return nullptr;
  Player* p = LivePlayer(static_cast<int32_t>(company->chairman));
  return p && p->active ? p : nullptr;
}

// An invalid character row reads as row 0, and a trait number outside 0 to 6 gives the neutral
// 100.
int32_t AiTrait(const Player* player, int k) {
  const int row = player->character_row >= 0 && player->character_row < kCharacterCount ? player->character_row : 0;
  return k >= 0 && k < 7 ? g_CharacterTable[row].traits[k] : 100;
}

bool AiRule(int n) { return n >= 0 && n < 32 && g_GameState.option_flags[n] != 0; }

// The result must stay within 0 to 2, since AiExpandNetwork uses it as an index into its station
// limits.
int32_t AiExpansionLevel() {
  const uint8_t v = FileHeaderBlock()[kHeaderExpansionLevel];
  return v <= 2 ? v : 0;
}

int32_t AiFinanceLevel() {
  const uint8_t v = FileHeaderBlock()[kHeaderFinanceLevel];
  return v <= 2 ? v : 0;
}

void AiMonthlyTick() {
  if (g_GameState.free_edit || FileHeaderBlock()[kHeaderComputerPlayersOff]) return;
  const uint32_t started = BackendGetTicks();
  BuildToolSuspend();
  ++g_AiActingCounter;
  // Investors come first, so the company pass below can also meet a company founded a moment ago,
  // which has already had one turn in Found.
  ForEachInPoolOrder(g_PlayerPool, [](uint32_t id) {
    if (!GetPlayer(id)->human) AiInvestorMonthly(id);
  });
  ForEachInPoolOrder(g_CompanyPool, [](uint32_t id) {
    if (ShouldRunCompany(GetCompany(id))) AiCompanyThink(id);
  });
  // Undoes the raise above; an early return added between the two would leave the counter up and
  // the build tool suspended.
  --g_AiActingCounter;
  BuildToolResume();
  g_AiLastPassMs = BackendGetTicks() - started;
  if (g_AiLastPassMs > g_AiLongestPassMs) g_AiLongestPassMs = g_AiLastPassMs;
}

int32_t AiCompanyThink(uint32_t companyId) {
  const uint32_t outer = g_AiCompanyId;
  g_AiCompanyId = companyId;
  Company* c = AiCurrentCompany();
  if (!c || !c->active) {
    g_AiCompanyId = outer;
    return 0;
  }
  const int32_t year = g_GameState.date.year;
  // Cleared each turn; AiExpandNetwork raises it when cash is left without a good use.
  c->surplus_flag = 0;
  // Managers are weighed in odd years only and once a year, since AiChooseManager stamps the year
  // even if nobody is hired.
  if (c->manager_check_year != static_cast<uint32_t>(year) && (year & 1)) AiChooseManager();
  c = AiCurrentCompany();
  // Set before any building, because route pricing and track laying read it.
  c->best_engine_flag = ChosenEngine().engineClass == kElectricClass ? 1 : 0;

  const uint32_t clock = g_GameState.clock;
  if (AiRule(kRuleBuildA) && AiRule(kRuleBuildB) && AiRule(kRuleBuildC) && c->next_decision_minute < clock) {
    const int64_t days = Random(180, 360);
    const Player* chairman = AiChairmanOf(c);
    const int64_t delay =
        chairman ? days * kMinutesPerDay * (300 - AiTrait(chairman, 5)) / 200 : days * 2 * kMinutesPerDay;
    c->next_decision_minute = static_cast<uint32_t>(clock + delay);
    if (c->home_network_stations > 0) {
      const bool built = AiExpandNetwork();
      c = AiCurrentCompany();
      // A zero stamp makes the train planning below run this very turn, so new track gets trains
      // at once. A failed attempt adds 60 days to the wait.
      if (built)
        c->train_planning_stamp = 0;
      else
        c->next_decision_minute += kNothingBuiltDelay;
    } else {
      const int32_t founded = AiFoundNetwork(0);
      c = AiCurrentCompany();
      // Without a station there is nothing to run, so the turn ends here, before trains, industry
      // and finance.
      if (c->home_network_stations < 1) {
        g_AiCompanyId = outer;
        return founded;
      }
      c->train_planning_stamp = 0;
    }
  }
  if (c->train_planning_stamp == 0 || clock - c->train_planning_stamp > kTrainPlanningPeriod) {
    c->train_planning_stamp = clock;
    AiPlanTrains();
    c = AiCurrentCompany();
  }
  if (g_GameState.date.month > 7 &&
      (c->industry_buying_stamp == 0 || clock - c->industry_buying_stamp > kIndustryBuyingPeriod)) {
    AiBuyIndustry();
    c = AiCurrentCompany();
    // Stamped whether or not anything was bought, so a fruitless search also waits 168 days.
    c->industry_buying_stamp = clock;
  }
  // Comes last so that it works with the money left after this turn's spending.
  AiCompanyFinance(companyId);
  g_AiCompanyId = outer;
  return 0;
}

void AiChooseManager() {
  Company* c = AiCurrentCompany();
  if (!c) return;
  c->manager_check_year = g_GameState.date.year;
  const uint8_t self = static_cast<uint8_t>(c->id);
  int32_t best = -1;
  int64_t bestScore = -9999999;
  for (int32_t m = 0; m < kManagerCount; ++m) {
    const uint8_t employer = g_GameState.manager_employer[m];
    // Only managers who are free or already with this company can be chosen.
    if (!g_GameState.manager_flags[m] || (employer != 0 && employer != self)) continue;
    const int64_t score = static_cast<int64_t>(AiManagerValue(m)) - Salary(m);
    // On equal scores the earlier row stays.
    if (score > bestScore) {
      bestScore = score;
      best = m;
    }
  }
  // No row qualifies: nobody is hired.
  if (best < 0 || g_GameState.manager_employer[best] == self) return;
  // An empty post is filled by the best candidate even if his salary exceeds his worth.
  if (!ManagerRowValid(c->manager)) {
    CompanyHireManager(c, best, 0);
    return;
  }
  // The candidate's score is net of salary while the present manager's worth is not, which raises
  // the bar for a change. The gain must reach half the new salary: worth 200000 at a salary of
  // 60000 against a present 100000 gains 40000, and 30000 would do.
  const int64_t gain = bestScore - AiManagerValue(c->manager);
  if (0.8 * static_cast<double>(gain) >= 0.4 * static_cast<double>(Salary(best))) CompanyHireManager(c, best, 0);
}

int32_t AiManagerValue(int32_t row) {
  const Company* c = AiCurrentCompany();
  // In the founding year there are no accounts of a past year to judge by, so every manager is
  // worth zero and AiChooseManager decides on salary alone.
  if (!c || !ManagerRowValid(row) || c->founding_year == g_GameState.date.year) return 0;
  int64_t value = 0;
  for (const ManagerBonus& b : g_ManagerTable[row].bonuses)
    value += AiManagerBonusWorth(BonusEstimate(c, b.modifier, b.percent));
  return ClampToInt(value);
}

int64_t AiManagerBonusEstimate(int kind, int percent) {
  const Company* c = AiCurrentCompany();
  return c ? BonusEstimate(c, kind, percent) : 0;
}

// Gains count at about three quarters and losses at five quarters, so doubtful bonuses weigh
// cautiously: 100 becomes 75 and -100 becomes -125.
int64_t AiManagerBonusWorth(int64_t v) {
  if (v > 0) return (v >> 1) + (v >> 2);
  if (v < 0) return static_cast<int64_t>(std::trunc(static_cast<double>(v) * 1.25));
  return 0;
}

uint32_t AiChooseIndustry() {
  const Company* c = AiCurrentCompany();
  if (!c || c->station_count < 2 || g_GameState.option_level != 2 || !AiRule(kRuleBuyIndustries)) return 0;
  const double cash = c->balance[kBalanceCash];
  if (cash < 200000.0) return 0;
  float threshold = 0.16f;
  // Trait 6 sets the return asked for: 0.16 at 100, but 0.20 at 50.
  if (const Player* chairman = AiChairmanOf(c))
    threshold = static_cast<float>(300 - AiTrait(chairman, 6)) / 200.0f * 0.16f;
  uint32_t best = 0;
  ForEachInPoolOrder(g_BuildingPool, [&](uint32_t id) {
    const Building* b = GetBuilding(id);
    if (b->kind >= kBuildingKindCount || !BuildingKindTable[b->kind].flag || b->destroyed || b->preview) return;
    if (b->rating <= 107 || b->owner != 0) return;
    const uint32_t cost = g_BuildingTypes[ClampBuildingType(b->type)].cost;
    // A zero cost is ruled out here because it divides the profit below.
    if (cost == 0 || !(static_cast<double>(cost) < cash)) return;
    // A profit of 90 on a cost of 500000 gives 0.18 and passes the plain threshold. If the first
    // linked station is the company's own it rises to 0.198; any other owner lowers it to 0.126,
    // which fails.
    float ratio = static_cast<float>(b->profit) * 1000.0f / static_cast<float>(cost);
    if (b->link_count > 0) {
      const Station* s = BuildingNthLink(b, 0, nullptr);
      ratio = s && s->owner == c->id ? ratio * 1.1f : ratio * 0.7f;
    }
    if (ratio > threshold) {
      best = id;
      // The bar rises to the best ratio so far, so the last building accepted is the best one.
      threshold = ratio;
    }
  });
  return best;
}

// The purchase goes out as a game command from every peer; the executor lets
// only the first take effect.
void AiBuyIndustry() {
  const uint32_t building = AiChooseIndustry();
  // A building is found only when there is a current company, so the pointer is valid here.
  if (building) CompanyBuyIndustryRequest(AiCurrentCompany(), building);
}

void AiBuyStationImprovements(uint32_t stationId) {
  // Looks the station up by id on each test, so every purchase is seen by the tests after it.
  auto has = [&](uint32_t bit) { return (GetStation(stationId)->improvements & bit) != 0; };
  auto buy = [&](uint32_t bit) { StationBuyImprovements(stationId, bit); };
  if (!LiveStation(stationId)) return;
  const int size = GetStation(stationId)->size;
  if (size > 0) {
    if (g_GameState.date.year < 1930 && !has(0x800)) buy(0x800);
    if (!has(0x100)) buy(0x100);
    if (!has(0x400)) buy(0x400);
  }
  if (size > 1 && !has(0x200000)) buy(0x200000);
  if (size > 0 && !has(0x80) && StationImprovementAvailable(7)) buy(0x80);
  if (size > 1 && !has(0x40) && StationImprovementAvailable(6)) buy(0x40);
  // Must follow the attempt at 0x40, since a station that has that improvement does not get this
  // one.
  if (size > 0 && !has(0x20) && !has(0x40) && StationImprovementAvailable(5)) buy(0x20);
}
