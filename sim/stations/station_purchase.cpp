/*
 * Prices, checks and carries out the purchase of station improvements, passed around as a mask
 * with one bit per table row. StationPurchaseRefusal changes nothing and returns the first reason
 * against a purchase, drawing on the offered rows, the price and the room for a larger building.
 * StationBuyImprovements does not call it; it rebuilds the building through Enlarge when bit 1 or
 * 2 is bought, then posts the cost, raises the building's value and sets the bits.
 */
#include "sim/stations/station_purchase.h"

#include <initializer_list>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/finance_limits.h"
#include "platform/core/strutil.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "sim/stations/station_improvement.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/service_link.h"
#include "world/map/tile_overlay.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kScreenStationDetail = 2;
// Station building types come in rows of eight orientations, small first.
constexpr int kStationTypeOrientations = 8;
constexpr int kStationSizes = 3;

// Rebuilds the station building at the larger size; false (nothing changed)
// when the station is that size already, or larger, or has no building. The
// credit is the price of the size given up.
bool Enlarge(Station* s, int target, double* credit) {
  // All the tests stand before the first change, so on false the caller's credit keeps its
  // starting value.
  if (s->size >= target || !BuildingIsLive(s->building)) return false;
  Building* b = GetBuilding(s->building);
  if (b->kind != 0 || b->type >= kStationSizes * kStationTypeOrientations) return false;
  RepaintHold hold;
  *credit = g_StationImprovements[s->size].cost;
  // The links, cells and images of the old building are given up while type and size still
  // describe it; relinking, new images and placing follow once both are set.
  RemoveStationLinks(s->id);
  BuildingTakeOffCells(b);
  ReleaseBuildingImages(b);
  // Type 5, small in orientation 5, becomes 2 * 8 + 5 = 21 for target 2.
  b->type = static_cast<uint8_t>(target * kStationTypeOrientations + b->type % kStationTypeOrientations);
  s->size = static_cast<uint8_t>(target);
  RelinkStation(s->id);
  AcquireBuildingImages(b);
  BuildingPlaceOnMap(b);
  TileFlagsRefreshRect(b->x - 4, b->y - 4, b->x + 4, b->y + 4);
  // Walks the station's links, so it has to follow RelinkStation.
  StationRecomputeSupplyDemand(s);
  return true;
}

}  // namespace

uint32_t StationImprovementsOffered(const Station* station) {
  uint32_t bits = 0;
  const bool allowMore = NetGetPlayerCount() <= 1;
  for (int row = 0; row < kStationImprovementCount; ++row)
    if (StationImprovementOffered(station, row, allowMore)) bits |= 1u << row;
  return bits;
}

bool StationImprovementsOfferedTogether(const Station* station, uint32_t bits) {
  // A small station can be offered medium and large at once, since exclusion looks only at what is
  // owned; a request for both has to be caught here.
  for (uint32_t pair : {0x6u, 0x18u, 0x60u, 0x18000u})
    if ((bits & pair) == pair) return false;
  return (bits & ~StationImprovementsOffered(station)) == 0;
}

int32_t StationImprovementsCost(const Station* s, uint32_t bits) {
  const float factor = static_cast<float>(
      GetRateModifier(kRateModifierStationCost, static_cast<int32_t>(s->owner), 0, static_cast<int32_t>(s->territory)));
  // At a factor of 1.5, rows 3 and 8 give 120000, then 52500 more: 172500.
  int32_t total = 0;
  for (int row = 0; row < kStationImprovementCount; ++row)
    if (bits & (1u << row))
      total = SaturateToInt(static_cast<float>(g_StationImprovements[row].cost) * factor + static_cast<float>(total));
  return total;
}

// Makes the same tests as Enlarge, so that the room check and the rebuild agree on the type;
// change both together.
int32_t StationEnlargedBuildingType(const Station* s, uint32_t bits) {
  if (!(bits & 6u) || !BuildingIsLive(s->building)) return -1;
  const int target = (bits & 4u) ? 2 : 1;
  const Building* b = GetBuilding(s->building);
  if (s->size >= target || b->kind != 0 || b->type >= kStationSizes * kStationTypeOrientations) return -1;
  return target * kStationTypeOrientations + b->type % kStationTypeOrientations;
}

bool StationEnlargementHasRoom(const Station* s, uint32_t bits) {
  const int32_t type = StationEnlargedBuildingType(s, bits);
  if (type < 0) return true;
  const Building* b = GetBuilding(s->building);
  return CanPlaceBuilding(b->x, b->y, type, static_cast<int32_t>(s->owner), 1, s->building, 1, nullptr, nullptr, 0);
}

int32_t StationPurchaseRefusal(const Station* s, uint32_t bits) {
  if (g_GameState.option_flags[kRuleStationImprovements] == 0) return kTextStationRuleOff;
  // An empty request passes the pair and offer tests, so it is refused separately.
  if (bits == 0 || !StationImprovementsOfferedTogether(s, bits))
    return StationImprovementsOffered(s) == 0 ? kTextStationNothingToBuy : kStationPurchaseNotOffered;
  if (!FinanceLimitsLifted()) {
    const Company* owner = CompanyIsLive(s->owner) ? GetCompany(s->owner) : nullptr;
    // Cash must cover the full price; the credit for the old size is not counted here.
    if (!owner || CompanyBalanceItem(owner, kBalanceCash) < StationImprovementsCost(s, bits)) return kTextStationCashShort;
  }
  return StationEnlargementHasRoom(s, bits) ? 0 : kTextStationNoRoom;
}

void StationBuyImprovements(uint32_t station, uint32_t bits) {
  if (!StationIsLive(station)) return;
  Station* s = GetStation(station);
  // A destroyed station keeps its record in the pool, so the flag is tested too.
  if (s->deleted) return;
  double credit = 0;
  if (bits & 6u) Enlarge(s, (bits & 4u) ? 2 : 1, &credit);

  const int32_t total = StationImprovementsCost(s, bits);

  // Small to large at a factor of 1 comes to 200000 - 50000 = 150000. The credit is not scaled by
  // the factor, so a low factor can make this negative.
  const double spent = total - credit;
  if (CompanyIsLive(s->owner)) {
    Company* owner = GetCompany(s->owner);
    CompanyPostBalance(owner, kBalanceStations, spent);
    CompanyPostIncome(owner, kIncomeOther, -credit);
  }
  if (BuildingIsLive(s->building)) {
    // The stored value stays a whole number of dollars from 0 up.
    Building* b = GetBuilding(s->building);
    // Added as a double, because a negative or oversized sum has to be seen and clamped before the
    // conversion to 32 bits.
    const double value = static_cast<double>(b->value) + spent;
    b->value = value <= 0 ? 0 : value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
  }

  // Every machine holds the same station; the screen only shows it.
  s->improvements |= bits;
  if (g_ViewNotify.CurrentScreenMode() == kScreenStationDetail &&
      g_SelectedStationId == static_cast<int32_t>(station)) {
    // The screen shows the purchase at once, so repaints may not wait.
    const int32_t held = RepaintHoldCount;
    RepaintHoldCount = 0;
    g_ViewNotify.AddStationBuilding(bits);
    RepaintHoldCount = held;
  }
}
