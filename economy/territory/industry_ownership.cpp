// Companies buying industries in territories where they hold the track
// right, and selling them back at half of what they paid.
#include <cstdint>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/language.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/buildings/building.h"
#include "world/buildings/building_production.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"

namespace {

constexpr int32_t kTextNoAccess = 2288;
constexpr int32_t kTextCashShort = 2289;

bool IsLocal(const Company* company) { return static_cast<int32_t>(company->id) == g_CurrentCompanyId; }

// Station buildings belong to their station; only industries change hands.
bool CanBeOwned(const Building& b) { return b.kind != 0; }

bool HoldsTrackRight(const Company* company, const Building& b) {
  return b.territory < kTerritoryIdLimit && (company->territories[b.territory].access & kAccessTrack);
}

void Post(const Company* company, uint32_t building, uint8_t buy) {
  CmdBuySellIndustry c;
  CommandInit(&c, kCmdBuySellIndustry);
  c.company = static_cast<int8_t>(company->id);
  c.building = building;
  c.buy = buy;
  CommandSubmit(&c.header);
}

}  // namespace

bool CompanyBuyIndustryRequest(Company* company, uint32_t building) {
  if (!BuildingIsLive(building)) return false;
  const double price = BuildingValue(building, static_cast<int32_t>(company->id));
  const bool access = HoldsTrackRight(company, *GetBuilding(building));
  if (access && price <= CompanyBalanceItem(company, kBalanceCash)) {
    Post(company, building, 1);
    return true;
  }
  if (IsLocal(company)) g_ViewNotify.ShowMessageBox(GetText(access ? kTextCashShort : kTextNoAccess), 1, 0, 0);
  return false;
}

bool CompanySellIndustryRequest(Company* company, uint32_t building) {
  Post(company, building, 0);
  return true;
}

void CompanyBuySellIndustry(Company* company, uint32_t building, int buy) {
  if (!BuildingIsLive(building)) return;
  Building* b = GetBuilding(building);
  if (!CanBeOwned(*b)) return;
  if (buy) {
    // Only an industry nobody owns, where the company holds the track
    // right and has the cash: a second buy of one building in a batch finds
    // it owned.
    if (b->owner != 0 || !HoldsTrackRight(company, *b)) return;
    const uint32_t price = BuildingValue(building, static_cast<int32_t>(company->id));
    // What the request checks holds on every peer: the cash to pay.
    if (price > CompanyBalanceItem(company, kBalanceCash)) return;
    CompanyPostBalance(company, kBalanceIndustries, price);
    b->value = price;
    b->owner = static_cast<uint16_t>(company->id);
  } else {
    if (b->owner != company->id) return;
    const uint32_t v = b->value;
    CompanyPostBalance(company, kBalanceIndustries, -static_cast<double>(v));
    CompanyPostIncome(company, kIncomeIndustry, -static_cast<double>(v >> 1));
    b->owner = 0;
  }
  g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, b->min_x - 2, b->min_y - 2, b->max_x - 2, b->max_y - 2);
}
