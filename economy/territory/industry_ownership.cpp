// Companies buying industries in territories where they hold the track
// right, and selling them back at half of what they paid.
#include <cstdint>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/finance_limits.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/language.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"

namespace {

constexpr int32_t kTextNoAccess = 2288;
constexpr int32_t kTextCashShort = 2289;
constexpr uint8_t kIndustriesForSale = 2;  // the game's industry option
constexpr int kRuleIndustryPurchases = 16;

bool IsLocal(const Company* company) { return static_cast<int32_t>(company->id) == g_CurrentCompanyId; }

// The id is tested against the limit first because it indexes the company's territory blocks. A
// building with an id past the limit counts as one without the right.
bool HoldsTrackRight(const Company* company, const Building& b) {
  return b.territory < kTerritoryIdLimit && (company->territories[b.territory].access & kAccessTrack);
}

// Checks nothing and changes nothing here. The deal is judged again by CompanyBuySellIndustry, so
// a posted command may still come to nothing.
void Post(const Company* company, uint32_t building, uint8_t buy) {
  CmdBuySellIndustry c;
  CommandInit(&c, kCmdBuySellIndustry);
  c.company = static_cast<int8_t>(company->id);
  c.building = building;
  c.buy = buy;
  CommandSubmit(&c.header);
}

}  // namespace

bool BuildingTradeOffered(uint32_t building) {
  if (!BuildingIsLive(building)) return false;
  // Station buildings belong to their station, houses, depots and the like
  // to nobody: only kinds the kind table marks ownable change hands.
  const uint8_t kind = GetBuilding(building)->kind;
  // The kind must be below the table's count before it is used as an index, so the order of these
  // tests matters.
  return g_GameState.option_level == kIndustriesForSale && g_GameState.option_flags[kRuleIndustryPurchases] &&
         kind < kBuildingKindCount && BuildingKindTable[kind].flag != 0;
}

// The refusals run from the general to the particular: the building and the deal code, then
// ownership, then the track right, then cash. A sale is settled at the ownership test, so a
// company can sell without holding the track right or any cash.
int32_t IndustryDealRefusal(const Company* company, uint32_t building, int buy) {
  if (!BuildingIsLive(building) || (buy != 0 && buy != 1)) return kActionNotOffered;
  const Building& b = *GetBuilding(building);
  // A station building belongs to its station.
  if (b.kind == 0) return kActionNotOffered;
  // A second buy of one building in a batch finds it owned.
  if (!buy || b.owner != 0) return !buy && b.owner == company->id ? 0 : kActionNotOffered;
  if (!HoldsTrackRight(company, b)) return kTextNoAccess;
  // Reached only for a purchase of an unowned building. A price equal to the cash passes.
  const double price = BuildingValue(building, static_cast<int32_t>(company->id));
  return price <= CompanyBalanceItem(company, kBalanceCash) ? 0 : kTextCashShort;
}

bool CompanyBuyIndustryRequest(Company* company, uint32_t building) {
  if (!BuildingTradeOffered(building)) return false;
  const int32_t refusal = IndustryDealRefusal(company, building, 1);
  if (refusal == 0) {
    Post(company, building, 1);
    return true;
  }
  // Only positive refusals are looked up as texts; the others end the request silently, as does a
  // refusal for a company that is not the local one.
  if (refusal > 0 && IsLocal(company)) g_ViewNotify.ShowMessageBox(GetText(refusal), 1, 0, 0);
  return false;
}

// True means that the command was posted, not that the sale went through: ownership is tested when
// the deal is carried out.
bool CompanySellIndustryRequest(Company* company, uint32_t building) {
  Post(company, building, 0);
  return true;
}

void CompanyBuySellIndustry(Company* company, uint32_t building, int buy) {
  // Asked again here because owner and cash may have changed since the request.
  if (IndustryDealRefusal(company, building, buy) != 0) return;
  Building* b = GetBuilding(building);
  if (buy) {
    const uint32_t price = BuildingValue(building, static_cast<int32_t>(company->id));
    CompanyPostBalance(company, kBalanceIndustries, price);
    // The price paid is kept on the building, since a later sale settles on this figure and not on
    // the value of that day.
    b->value = price;
    b->owner = static_cast<uint16_t>(company->id);
  } else {
    const uint32_t v = b->value;
    // The full purchase price leaves the industries balance and half of it is booked as a loss. An
    // industry bought for 101 takes 101 off the balance and books 50, as the shift drops the
    // fraction.
    CompanyPostBalance(company, kBalanceIndustries, -static_cast<double>(v));
    CompanyPostIncome(company, kIncomeIndustry, -static_cast<double>(v >> 1));
    b->owner = 0;
  }
  g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, b->min_x - 2, b->min_y - 2, b->max_x - 2, b->max_y - 2);
}
