/*
 * Prices access rights to territories and sells them to companies. A request prices the right,
 * tests the cash and submits a command that carries the price; nothing is granted at that point.
 * When the command runs, the offer, the price and the cash are tested again before the access bits
 * are set and the price is posted. The price falls as the company's standing rises, and that
 * standing blends its overall goodwill with its goodwill in the territories where it is active.
 */
#include "economy/territory/territory_rights.h"

#include <algorithm>

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/finance_limits.h"
#include "sim/commands/command_record.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "sim/commands/command_queue.h"

namespace {
// Bounds the ids that may index a company's territory blocks. Id 0 is no territory that can be
// bought, though CompanyTerritoryStanding takes it as a request for the overall figure.
constexpr int32_t kTerritoryIds = 32;
constexpr int kStandingModifier = 40;
constexpr int32_t kMessageRedraw = 150;
constexpr int32_t kAccessListControl = 1601;
constexpr int32_t kAccessPriceControl = 1602;
constexpr int32_t kTextAccessTooDear = 2287;
constexpr int kMoneyStyle = 2, kMoneyWidth = 11;
}  // namespace

// Tests neither offer nor cash, so the caller must have done both. A territory that is not live
// costs nothing, because the return comes before the posting.
void CompanyBuyTerritoryAccess(Company* company, int32_t territory, uint32_t bits, double price) {
  Territory* t = territory > 0 && territory < kTerritoryIds ? LiveTerritory(territory) : nullptr;
  if (!t) return;
  for (uint32_t bit : {kAccessTrains, kAccessTrack, kAccessBuildings, kAccessStations})
    if (bits & bit) SetTerritoryAccess(t, static_cast<int32_t>(bit), 1, static_cast<int32_t>(company->id), 0);
  CompanyPostBalance(company, kBalanceLand, price);
  g_ViewNotify.UiPostMessage(kMessageRedraw, kAccessListControl, 0, 0);
  g_ViewNotify.UiPostMessage(kMessageRedraw, kAccessPriceControl, 0, 0);
}

// Works in steps: a mean of the territories' goodwill weighted by activity, an even blend with the
// company's own goodwill, an even blend with the territory asked about, then the rate modifier.
int32_t CompanyTerritoryStanding(const Company* company, int32_t territory) {
  const int32_t year = g_GameState.date.year;
  const int32_t divisor = std::max(static_cast<int32_t>((company->founding_year - year) * 1.5), 1);
  const uint32_t territories = g_TerritoryPool ? PoolUsedCount(g_TerritoryPool) : 0;
  float num = 0.0f, den = 0.0f;
  for (uint32_t k = 1; k <= territories && k < kTerritoryIds; ++k) {
    const CompanyTerritoryBlock& b = company->territories[k];
    // Sixteen track cells weigh as much as one load of the year. Territories without weight are
    // left out, so goodwill where the company does nothing does not move the mean.
    const int32_t w = (b.track_cells >> 4) + b.loads_in_year + b.loads_in_life / divisor;
    if (w <= 0) continue;
    num += static_cast<float>(b.goodwill) * static_cast<float>(w);
    den += static_cast<float>(w);
  }
  int32_t standing = company->goodwill;
  // With company goodwill 6000 and two territories of goodwill 4000 at weight 3 and 8000 at weight
  // 1, the mean is 5000 and the standing 5500. Without any weight the company's goodwill stands
  // alone, which also avoids a division by zero.
  if (den > 0.0f) standing = static_cast<int32_t>((static_cast<float>(company->goodwill) + num / den) * 0.5f);
  // Continuing the example, a local goodwill of 7500 gives (5500 + 7500) / 2 = 6500. A game with a
  // single territory skips this step.
  if (territory > 0 && territory < kTerritoryIds && territories != 1)
    standing = (standing + company->territories[territory].goodwill) / 2;
  standing = std::max(standing, 0);
  standing = static_cast<int32_t>(standing * GetRateModifier(kStandingModifier, static_cast<int32_t>(company->id), 0, 0));
  // Clamped again because the modifier can carry the figure out of range; the price formula counts
  // on 0 to 10000.
  return std::min(std::max(standing, 0), 10000);
}

// Zero is returned for a bad right or territory, so a caller that must tell this from a price has
// to test the arguments itself.
int32_t TerritoryAccessPrice(const Company* company, int32_t territory, int32_t right) {
  if (right < 0 || right > 3 || !g_TerritoryPool || territory <= 0 || !TerritoryIsLive(static_cast<uint32_t>(territory)))
    return 0;
  const float base = static_cast<float>(GetTerritory(static_cast<uint32_t>(territory))->access_price[right]) * 1000.0f;
  const float s = static_cast<float>(15000 - CompanyTerritoryStanding(company, territory)) / 10000.0f;
  // Two curves that meet at 1, the factor for a standing of 5000. A standing of 10000 gives s =
  // 0.5 and a quarter of the base; a standing of 0 gives s = 1.5 and (2.25 - 1) * 3 + 1 = 4.75
  // times the base.
  const float f = s <= 1.0f ? s * s : (s * s - 1.0f) * 3.0f + 1.0f;
  // Cuts down to whole thousands: a base of 25000 at standing 10000 comes to 6250 and is charged
  // as 6000.
  return static_cast<int32_t>(base * f) / 1000 * 1000;
}

bool CompanyExecTerritoryAccess(const GameCommand* command, int32_t* refusal) {
  int32_t unused = 0;
  int32_t& why = refusal ? *refusal : unused;
  // Set before the first test, so each early return reports a refusal unless a more exact one
  // replaces it.
  why = kActionNotOffered;
  const auto& c = *reinterpret_cast<const CmdBuyTerritoryAccess*>(command);
  Company* company = CompanyIsLive(c.company) ? GetCompany(c.company) : nullptr;
  const int32_t t = c.territory;
  if (!company || t <= 0 || t >= kTerritoryIds || !g_TerritoryPool || !TerritoryIsLive(static_cast<uint32_t>(t)))
    return false;
  // Only what the territory box offers the company now, at a price at or
  // above this moment's: the one its sender agreed to, which it pays.
  const Territory& territory = *GetTerritory(static_cast<uint32_t>(t));
  int32_t right = -1;
  // The access value must match one offer exactly. A restricted territory takes 1 or 2, so a
  // combined 3 is refused; an unrestricted one takes 15, which settles on right 0 because right 1
  // is not offered there.
  for (int32_t r : {0, 1})
    if (c.access == (territory.restricted ? 1u << r : 15u) && TerritoryRightOffered(*company, t, r)) right = r;
  if (right < 0) return false;
  // Widened to 64 bits so that the unsigned command price and the signed current price compare by
  // value.
  if (static_cast<int64_t>(c.price) < TerritoryAccessPrice(company, t, right)) return false;
  if (const int32_t cash = TerritoryAccessCashRefusal(*company, c.price)) {
    why = cash;
    return false;
  }
  CompanyBuyTerritoryAccess(company, t, c.access, c.price);
  why = 0;
  return true;
}

int32_t TerritoryAccessPrice(int32_t companyId, int32_t territory, int32_t right) {
  const Company* company = LiveCompany(companyId);
  return company ? TerritoryAccessPrice(company, territory, right) : 0;
}

bool TerritoryRightOffered(const Company& company, int32_t territory, int32_t right) {
  const Territory* t = territory > 0 && territory < kTerritoryIds ? LiveTerritory(territory) : nullptr;
  if (!t || right < 0 || right > (t->restricted ? 1 : 0)) return false;
  const uint8_t held = company.territories[territory].access;
  // In a restricted territory each right is judged by its own bit: a company holding 2 lacks right
  // 0 but has right 1. Elsewhere a single held bit counts as having the whole set.
  const bool has = t->restricted ? (held >> right & 1) != 0 : (held & 15) != 0;
  return !has && t->for_sale[right];
}

bool TerritoryAccessAffordable(const Company& company, double price) {
  return !CompanyHasHumanChairman(&company) || !(price > CompanyBalanceItem(&company, kBalanceCash));
}

int32_t TerritoryAccessCashRefusal(const Company& company, double price) {
  return TerritoryAccessAffordable(company, price) ? 0 : kTextAccessTooDear;
}

void TerritoryAccessRefusalValues(const Company& company, double price, int32_t text, RefusalValues* values) {
  RefusalValuesClear(values);
  if (!values || text != kTextAccessTooDear) return;
  char b[32];
  RefusalValueSet(values, 0, FormatMoney(b, sizeof b, kMoneyStyle, kMoneyWidth, price));
  const double cash = CompanyBalanceItem(&company, kBalanceCash);
  RefusalValueSet(values, 1, FormatMoney(b, sizeof b, kMoneyStyle, kMoneyWidth, cash));
}

int32_t TerritoryAccessPurchasable(int32_t companyId, int32_t territory) {
  const Company* company = LiveCompany(companyId);
  if (!company) return 0;
  // An unrestricted territory adds at most 1, since right 1 is refused there.
  return (TerritoryRightOffered(*company, territory, 0) ? 1 : 0) +
         (TerritoryRightOffered(*company, territory, 1) ? 1 : 0);
}

// Tests the price against the cash but not whether the right is on offer, which the executor
// decides. True therefore means that the command was submitted.
bool CompanyRequestTerritoryAccess(Company* company, int32_t territory, int32_t right) {
  const Territory* t = territory > 0 && territory < kTerritoryIds ? LiveTerritory(territory) : nullptr;
  if (!t || right < 0 || right > 3) return false;
  const int32_t price = TerritoryAccessPrice(company, territory, right);
  if (const int32_t refusal = TerritoryAccessCashRefusal(*company, price)) {
    if (static_cast<int32_t>(company->id) == g_CurrentCompanyId) {
      RefusalValues values;
      TerritoryAccessRefusalValues(*company, price, refusal, &values);
      char text[512];
      FormatRefusal(text, sizeof text, GetText(refusal), values);
      g_ViewNotify.ShowMessageBox(text, 1, 0, 0);
    }
    return false;
  }
  CmdBuyTerritoryAccess c;
  CommandInit(&c, kCmdBuyTerritoryAccess);
  c.company = static_cast<uint8_t>(company->id);
  c.territory = static_cast<uint8_t>(territory);
  // Must be built the same way as the value CompanyExecTerritoryAccess compares with, or the
  // purchase is refused.
  c.access = static_cast<uint8_t>(t->restricted ? 1u << right : 15u);
  // If the price rises before the command runs, the executor refuses; if it falls, the company
  // still pays this figure.
  c.price = static_cast<uint32_t>(price);
  CommandSubmit(&c.header);
  return true;
}

void CompanyNoOp(Company* company) { (void)company; }
