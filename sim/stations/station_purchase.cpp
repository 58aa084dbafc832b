#include "sim/stations/station_purchase.h"

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/strutil.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "sim/stations/station_improvement.h"
#include "world/buildings/building.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/buildings/service_link.h"
#include "world/map/tile_overlay.h"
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
  if (s->size >= target || !BuildingIsLive(s->building)) return false;
  Building* b = GetBuilding(s->building);
  if (b->kind != 0 || b->type >= kStationSizes * kStationTypeOrientations) return false;
  RepaintHold hold;
  *credit = g_StationImprovements[s->size].cost;
  RemoveStationLinks(s->id);
  BuildingTakeOffCells(b);
  ReleaseBuildingImages(b);
  b->type = static_cast<uint8_t>(target * kStationTypeOrientations + b->type % kStationTypeOrientations);
  s->size = static_cast<uint8_t>(target);
  RelinkStation(s->id);
  AcquireBuildingImages(b);
  BuildingPlaceOnMap(b);
  TileFlagsRefreshRect(b->x - 4, b->y - 4, b->x + 4, b->y + 4);
  StationRecomputeSupplyDemand(s);
  return true;
}

}  // namespace

void StationBuyImprovements(uint32_t station, uint32_t bits) {
  if (!StationIsLive(station)) return;
  Station* s = GetStation(station);
  if (s->deleted) return;
  double credit = 0;
  if (bits & 6u) Enlarge(s, (bits & 4u) ? 2 : 1, &credit);

  // Each row's price is added in single precision and cut to whole dollars.
  const float factor = static_cast<float>(
      GetRateModifier(kRateModifierStationCost, static_cast<int32_t>(s->owner), 0, static_cast<int32_t>(s->territory)));
  int32_t total = 0;
  for (int row = 0; row < kStationImprovementCount; ++row)
    if (bits & (1u << row))
      total = SaturateToInt(static_cast<float>(g_StationImprovements[row].cost) * factor + static_cast<float>(total));

  const double spent = total - credit;
  if (CompanyIsLive(s->owner)) {
    Company* owner = GetCompany(s->owner);
    CompanyPostBalance(owner, kBalanceStations, spent);
    CompanyPostIncome(owner, kIncomeOther, -credit);
  }
  if (BuildingIsLive(s->building)) {
    // The stored value stays a whole number of dollars from 0 up.
    Building* b = GetBuilding(s->building);
    const double value = static_cast<double>(b->value) + spent;
    b->value = value <= 0 ? 0 : value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
  }

  if (g_ViewNotify.CurrentScreenMode() == kScreenStationDetail &&
      g_SelectedStationId == static_cast<int32_t>(station)) {
    // The screen shows the purchase at once, so repaints may not wait.
    const int32_t held = RepaintHoldCount;
    RepaintHoldCount = 0;
    g_ViewNotify.AddStationBuilding(bits);
    RepaintHoldCount = held;
  } else {
    s->improvements |= bits;
  }
}
