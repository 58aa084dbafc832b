/*
 * Founds companies, changes their chairmen, names them after cities and winds them up.
 * CompanyCreate reserves a pool record and CompanyInit fills it, joining the roster of active
 * companies early and seating the chairman near the end through CompanySetChairman. That function
 * keeps the company's chairman and the player's chaired_company pointing at each other. Roster
 * position matters beyond this code, because players' shareholdings are indexed by it, so
 * CompanyLiquidate closes the gap in every player's holdings when a company leaves.
 */
#include "economy/company.h"

#include <cstdlib>
#include <cstring>

#include "economy/company_accounts.h"
#include "economy/player.h"
#include "economy/market/share_price.h"
#include "economy/finance/stock.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/trains/engine_model.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kFoundingSalary = 10000;
constexpr int32_t kFoundingOverhead = 6000;
constexpr int32_t kFoundingRecordDelivery = 15;
constexpr int kScreenCompanyDetail = 4;
constexpr int kScreenMap = 1;

int32_t CurrentYear() { return g_GameState.date.year; }


// Share price, month-end price and launch price for a starting capital. The
// whole-dollar price is halved below 100; the month end keeps it unhalved.
// A capital under 10000 would price shares at 0, so the price is at least 1.
void SetFoundingPrice(Company* c, int32_t capital) {
  // A capital of 2500000 gives 250, kept as the month-end price, while the share price halves to
  // 125 and then 62.5, which also becomes the launch price.
  int32_t p = capital / 10000;
  if (p < 1) p = 1;
  c->share_price = static_cast<float>(p);
  c->month_end_price = c->share_price;
  while (c->share_price >= 100.0f) c->share_price /= 2.0f;
  c->launch_price = c->share_price;
}

// The locomotive model whose engine unit is of this vehicle type; -1 none.
int EngineModelOfVehicleType(uint8_t vehicleType) {
  for (int m = 0; m < kEngineModelCount; ++m) {
    if (g_EngineModels[m].engineVehicleType == vehicleType) return m;
  }
  return -1;
}

}  // namespace

// Returns the new company's id, or 0 when the roster or the pool has no room. A chairman of -1
// stands for the current player.
uint32_t CompanyCreate(int32_t chairman, int32_t logoSlot, const char* nameFormat, int32_t capital) {
  // A company that cannot join the roster could never be reached or held.
  if (ActiveCompanyCount() >= kMaxCompaniesInPlay) return 0;
  if (chairman == -1) chairman = g_CurrentPlayerId;
  uint32_t id = PoolAlloc(g_CompanyPool, nullptr);
  if (id == 0) return 0;
  CompanyInit(GetCompany(id), id, chairman, logoSlot, nameFormat, capital);
  g_ViewNotify.SidePanelFillCompanies();
  return id;
}

void CompanyInit(Company* c, uint32_t id, int32_t chairman, int32_t logoSlot, const char* nameFormat,
                 int32_t capital) {
  std::memset(c, 0, sizeof *c);
  c->id = id;
  // The chair stays empty until CompanySetChairman runs below, since that function returns at once
  // when the chairman is unchanged and would skip linking the player.
  c->chairman = 0;
  ActiveCompanyAdd(id);
  c->active = 1;

  const Player* chair = LivePlayer(chairman);
  bool computerChair = chair && !chair->human;
  c->independence = chair && chair->human ? 0.0f : 1.0f;
  c->named = computerChair ? 0 : 1;
  // The minimum starts above the maximum, which marks an extent with no track in it.
  c->track_min_x = 9999;
  c->track_min_y = 9999;
  c->track_max_x = -1;
  c->track_max_y = -1;
  c->margin_factor = 1.0f;

  SetDateRecord(&c->last_stock_issue, 1800, 1, 1, 0, 0);
  c->record_delivery = kFoundingRecordDelivery;
  c->chairman_salary = kFoundingSalary;
  // The cleared record would otherwise count as the holder of slot 0, because this company is
  // already active and on the roster when the free slots are counted.
  c->logo_slot = kLogoUnset;

  if (logoSlot >= 0) {
    c->logo_slot = static_cast<uint8_t>(logoSlot);
  } else {
    // With every slot taken there is nothing to draw from: the slot stays unset.
    int32_t free = CompanyPickFreeSlot();
    // The draw runs from 1 to free, the range CompanyPickFreeSlotFrom expects.
    if (free > 0) c->logo_slot = static_cast<uint8_t>(CompanyPickFreeSlotFrom(Random(0, free - 1) + 1));
  }

  c->founding_year = CurrentYear();
  c->chairman_since = static_cast<uint16_t>(CurrentYear());
  c->overhead = kFoundingOverhead;
  c->founding_minute = g_GameState.clock;

  // Index 0 is a real manager, so the cleared record has to be set to -1 before anyone is hired.
  c->manager = -1;
  c->candidate_manager[0] = -1;
  c->candidate_manager[1] = -1;
  CompanyHireManager(c, CompanyPickManager(c, -1), 0);
  c->candidate_manager[0] = CompanyPickManager(c, -1);
  c->candidate_manager[1] = CompanyPickManager(c, -1);

  if (nameFormat) {
    FormatText(c->name, sizeof c->name, nameFormat);
  } else {
    // The counter advances only for companies founded without a given name, and the default names
    // repeat once all have been used.
    uint32_t n = g_GameState.founding_counter++;
    CopyBounded(c->name, GetText(kCompanyDefaultNameText + static_cast<int32_t>(n % kCompanyDefaultNames)),
                sizeof c->name - 1);
  }
  c->name[sizeof c->name - 1] = '\0';

  c->dividend = 0.5f;
  c->next_decision_minute = g_GameState.clock - 1;

  // The test for -1 must come before the clamp, or a request for the default would turn into a
  // capital of 0.
  if (capital == -1) capital = kDefaultCapital;
  if (capital < 0) capital = 0;
  SetFoundingPrice(c, capital);
  // Shares come in whole thousands. With a capital of 1000000 the price of 100 is halved to 50, so
  // 1000000 / 50 / 1000 = 20 lots, or 20000 shares.
  int32_t shares = 1000 * SaturateToInt(static_cast<float>(capital) / c->share_price / 1000.0f);
  CompanyIssueStock(c, shares, 1, SaturateToInt(c->share_price));

  CompanySetChairman(c, chairman > 0 ? chairman : 0);
  if (Player* p = LivePlayer(chairman)) p->last_founding_minute = g_GameState.clock;

  CompanyInitTerritoryAccess(c);
  CompanyStockPrice(c, 0, 1);
}

// Returns how many logo slots are free, not a slot. A company whose logo dialog is open doesn't
// hold its slot, and the bounds test keeps an unset slot from indexing the array.
int32_t CompanyPickFreeSlot() {
  bool taken[kLogoSlots] = {};
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    const Company* c = ActiveCompanyNth(i);
    if (c && c->active && !c->logo_dialog_open && c->logo_slot < kLogoSlots) taken[c->logo_slot] = true;
  }
  int32_t free = 0;
  for (bool t : taken) free += t ? 0 : 1;
  return free;
}

// Returns the n-th free slot, counting from 1: with slots 0 and 2 taken, n = 2 gives slot 3. An n
// out of range gives 0, which is also a valid slot, so callers must stay within the count from
// CompanyPickFreeSlot. Both functions must judge taken slots alike.
int32_t CompanyPickFreeSlotFrom(int32_t n) {
  bool taken[kLogoSlots] = {};
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    const Company* c = ActiveCompanyNth(i);
    if (c && c->active && !c->logo_dialog_open && c->logo_slot < kLogoSlots) taken[c->logo_slot] = true;
  }
  for (int32_t slot = 0; slot < kLogoSlots; ++slot) {
    if (!taken[slot] && --n == 0) return slot;
  }
  return 0;
}

void CompanySetChairman(Company* company, int32_t player) {
  if (player < 0) player = 0;
  // Naming the same chairman again must not reset the salary and start year or settle the rating
  // twice.
  if (company->chairman == static_cast<uint32_t>(player)) return;
  if (Player* old = LivePlayer(static_cast<int32_t>(company->chairman))) {
    // The outgoing chairman's rating is settled while chaired_company still names this company;
    // the sum is made in 64 bits and floored at -99.
    int64_t rating = static_cast<int64_t>(old->rating) + PlayerTenureAdjustment(old);
    old->rating = static_cast<int32_t>(rating < -99 ? -99 : rating);
    old->chaired_company = 0;
    if (static_cast<int32_t>(old->id) == g_CurrentPlayerId) SetCurrentCompany(0);
  }
  company->chairman = static_cast<uint32_t>(player);
  Player* chair = LivePlayer(player);
  if (chair && chair->human)
    company->independence = 0.0f;
  else
    company->independence = company->independence * 0.8f + 0.2f;
  // Without a human chairman, independence closes a fifth of its gap to 1 at each change: 0
  // becomes 0.2, then 0.36.
  if (chair) {
    chair->chaired_company = company->id;
    if (static_cast<int32_t>(chair->id) == g_CurrentPlayerId) SetCurrentCompany(static_cast<int32_t>(company->id));
    company->chairman_rating = chair->rating;
  } else {
    company->chairman_rating = 0;
  }
  company->chairman_salary = kFoundingSalary;
  company->chairman_since = static_cast<uint16_t>(CurrentYear());
}

// Restarts the company's history at the present date, leaving name, logo, chairman and shares
// alone. Unlike CompanyInit, it takes the launch price from the current stock price and puts the
// next decision 30 to 90 days ahead.
void CompanyInitFinance(Company* c) {
  c->founding_year = CurrentYear();
  c->founding_minute = g_GameState.clock;
  c->chairman_since = static_cast<uint16_t>(CurrentYear());
  c->trading_pressure = 0.0f;
  c->last_bonus_year = 0;
  c->last_board_warning_year = 0;
  c->train_planning_stamp = 0;
  c->dividend_year = 0;
  c->industry_buying_stamp = 0;
  c->bankruptcy_year = 0;
  c->last_merger_attempt = 0;
  c->train_planning_year = 0;
  c->train_replacement_year = 0;
  c->chairman_rating = 0;
  c->launch_price = CompanyStockPrice(c, 0, 1);
  c->record_delivery = kFoundingRecordDelivery;
  SetDateRecord(&c->last_stock_issue, 1800, 1, 1, 0, 0);
  c->next_decision_minute = g_GameState.clock + static_cast<uint32_t>(Random(30, 90)) * kMinutesPerDay;
  c->loads_lifetime = 0;
  c->load_miles_lifetime = 0;
  c->speed_sum_lifetime = 0;
  std::memset(c->income_year, 0, sizeof c->income_year);
}

// Tries up to three forms of name, each falling through to the next when it isn't drawn or doesn't
// fit. The company keeps its name if either city is gone.
void CompanyNameFromCities(Company* company, uint32_t cityA, uint32_t cityB) {
  if (!CityIsLive(cityA) || !CityIsLive(cityB)) return;
  const City* a = GetCity(cityA);
  const City* b = GetCity(cityB);
  const City* large = a;
  const City* small = b;
  // Size class outweighs the random factor at 500 points a class; on a tie city A counts as the
  // larger.
  if (b->size_class * 500 + b->random_factor > a->size_class * 500 + a->random_factor) {
    large = b;
    small = a;
  }
  char name[256];
  if (Random(0, 100) > 34) {
    FormatText(name, sizeof name, "%1 & %2", large->name, small->name);
    if (std::strlen(name) < sizeof company->name) {
      CopyBounded(company->name, name, sizeof company->name - 1);
      return;
    }
  }
  // The direction runs from the larger city to the smaller, nudged by a tenth of the larger one's
  // offset from the map's centre. On a map 200 wide, cities at x 150 and 170 give 20 + 50 / 10 =
  // 25, an eastern name if dy is smaller.
  int32_t dx = small->x - large->x + (large->x - g_MapWidth / 2) / 10;
  int32_t dy = small->y - large->y + (large->y - g_MapHeight / 2) / 10;
  int text = 0;
  // An east-west lead of 10 or less gives no direction, while north-south has no minimum. Since y
  // grows southward, a dy of 0 or below means north.
  if (std::abs(dx) > std::abs(dy) && std::abs(dx) > 10)
    text = dx > 0 ? kCompanyNameEastText : kCompanyNameWestText;
  else if (std::abs(dy) >= std::abs(dx))
    text = dy < 1 ? kCompanyNameNorthText : kCompanyNameSouthText;
  if (text) {
    FormatText(name, sizeof name, GetText(text), large->name);
    size_t len = std::strlen(name);
    if (len >= 2 && len <= 30) {
      CopyBounded(company->name, name, sizeof company->name - 1);
      return;
    }
  }
  FormatText(name, sizeof name, GetText(Random(0, 100) > 39 ? kCompanyNameOtherFormText : kCompanyNameFormText),
             large->name);
  // A language without the forms gives an empty text: a company is never
  // left without a name.
  if (!name[0]) FormatText(name, sizeof name, "%1", large->name);
  if (name[0]) CopyBounded(company->name, name, sizeof company->name - 1);
}

// A train's class is that of its lead unit's engine model; trains without a live lead unit or a
// matching model are left out.
int32_t CompanyCountTrainsOfClass(const Company* company, int engineClass) {
  if (!g_TrainPool) return 0;
  int32_t count = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    const Train* t = GetTrain(id);
    if (t->owner != company->id || !TrainUnitIsLive(t->lead_unit)) continue;
    int model = EngineModelOfVehicleType(GetTrainUnit(t->lead_unit)->vehicle_type);
    if (model >= 0 && g_EngineModels[model].engineClass == engineClass) ++count;
  }
  return count;
}

// Gives the roster position that also indexes Player holdings, or -1 when the company isn't on the
// roster.
int32_t CompanyListIndex(const Company* company) {
  for (uint32_t i = 0; i < ActiveCompanyCount() && i < kMaxCompaniesInPlay; ++i) {
    if (g_GameState.company_ids[i] == company->id) return static_cast<int32_t>(i);
  }
  return -1;
}

void CompanyLiquidate(Company* company, int destroyAssets) {
  ++RepaintHoldCount;
  CompanyRemoveTrains(company, 0, 0);
  CompanyReleaseIndustries(company, 0, 0);
  CompanyRemoveStations(company, 0, destroyAssets);
  CompanyRemoveTrack(company, 0, destroyAssets);

  // Position and count must be read before ActiveCompanyRemove, as the shift below relies on the
  // old roster.
  int32_t p = CompanyListIndex(company);
  uint32_t n = ActiveCompanyCount();
  if (company->manager >= 0 && company->manager < 40 &&
      g_GameState.manager_employer[company->manager] == static_cast<uint8_t>(company->id))
    g_GameState.manager_employer[company->manager] = 0;
  company->manager = -1;

  // Holdings are indexed by roster position: every later company moves down.
  if (p >= 0 && g_PlayerPool) {
    for (uint32_t k = 0; k < PoolUsedCount(g_PlayerPool); ++k) {
      Player* pl = static_cast<Player*>(PoolGetNthUsed(g_PlayerPool, k));
      // With five companies and position 2 leaving, entries 3 and 4 move to 2 and 3, and entry 4
      // is cleared.
      for (uint32_t i = static_cast<uint32_t>(p); i + 1 < n && i + 1 < 36; ++i) pl->holdings[i] = pl->holdings[i + 1];
      if (n >= 1 && n <= 36) pl->holdings[n - 1] = 0;
    }
  }

  if (Player* chair = LivePlayer(static_cast<int32_t>(company->chairman))) chair->chaired_company = 0;
  if (g_CurrentCompanyId == static_cast<int32_t>(company->id)) SetCurrentCompany(0);
  if (g_ViewNotify.CurrentScreenMode() == kScreenCompanyDetail &&
      g_SelectedCompanyId == static_cast<int32_t>(company->id)) {
    g_SelectedCompanyId = 0;
    g_ViewNotify.SetScreen(kScreenMap, 0);
  }

  // Clearing the flag also keeps a later CompanyDelete from taking the company off the roster a
  // second time.
  company->active = 0;
  ActiveCompanyRemove(company->id);
  if (p >= 0) g_ViewNotify.StockCompanyLeft(p);
  g_ViewNotify.SidePanelFillCompanies();
  // The hold is a counter, so each raise needs its matching drop, made here before the screen
  // update.
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(0, 1);
}

// Drops the company from the roster and the selection only; selling up assets and shifting
// holdings belong to CompanyLiquidate.
void CompanyDelete(Company* company) {
  ++RepaintHoldCount;
  if (company->active) ActiveCompanyRemove(company->id);
  if (g_SelectedCompanyId == static_cast<int32_t>(company->id)) g_SelectedCompanyId = -1;
  g_ViewNotify.SidePanelFillCompanies();
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(0, 0);
}
