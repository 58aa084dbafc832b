/*
 * Answers what may be built and whether the company can pay. The Allowed functions combine a
 * scenario switch with the rule that company 0 builds only in free edit. The Affordable functions
 * waive the money in free edit and otherwise hold the price against the company's cash.
 */
#include "sim/commands/construction_rules.h"

#include <algorithm>

#include "economy/company_accounts.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/state/economy_state.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

const int32_t ClearBrushSizes[5] = {0, 2, 5, 11, 20};

bool ClearBrushRadius(int32_t radius) {
  for (int32_t size : ClearBrushSizes)
    if (radius == size) return true;
  return false;
}

bool ToolEnabled(ToolEnableFlag flag) { return g_GameState.option_flags[flag] != 0; }

bool ConstructionFreeEdit() { return g_MapEditorFlag != 0 || g_GameState.free_edit != 0; }

namespace {
// Company 0 builds only in free-edit (the editor's own building).
bool CompanyMayBuild(int32_t company) { return company != 0 || ConstructionFreeEdit(); }
}  // namespace

bool ClearAreaAllowed(int32_t company) { return ToolEnabled(kToolEnableBulldozer) && CompanyMayBuild(company); }

bool BuildTrackAllowed(int32_t company) { return ToolEnabled(kToolEnableTrack) && CompanyMayBuild(company); }

bool PlaceBuildingAllowed(int32_t company, int32_t buildingType) {
  if (buildingType < 0 || buildingType >= kBuildingTypeCount || !CompanyMayBuild(company)) return false;
  // Types 0 to 23 follow the stations switch; higher ones ignore it and need free edit.
  if (buildingType < kFirstFreeEditBuildingType) return ToolEnabled(kToolEnableStations);
  return ConstructionFreeEdit();
}

bool TrackElectrificationOffered(int32_t company) {
  return AnyEngineOfClass2Available(company, NetGetPlayerCount() <= 1);
}

// The clamp keeps an era below 1 at 1 and one above 3 at 3. In era 2, types 0, 1 and 2 pass.
bool TrackBridgeTypeOffered(int32_t bridgeType) { return bridgeType >= 0 && bridgeType <= std::clamp(GetEra(), 1, 3); }

int32_t BuildingPlacementPrice(int32_t company, int32_t buildingType, int32_t x, int32_t y) {
  // A position off the map has no cell and is priced as territory 0.
  const MapCell* cell = MapCellOnMap(x, y);
  const float factor =
      static_cast<float>(GetRateModifier(kRateModifierStationCost, company, 0, cell ? cell->territory : 0));
  // buildingType indexes the table unchecked, so it must be in range already. A cost of 75 at
  // factor 1.5 gives 112.5, cut to 112.
  return static_cast<int32_t>(static_cast<float>(g_BuildingTypes[buildingType].cost) * factor);
}

bool ConstructionAffordable(int32_t company, int32_t price) {
  if (ConstructionFreeEdit()) return true;
  const Company* c = LiveCompany(company);
  // Without a live company the answer is no, whatever the price.
  return c && CompanyBalanceItem(c, kBalanceCash) >= static_cast<double>(price);
}

bool PlaceBuildingAffordable(int32_t company, int32_t buildingType, int32_t x, int32_t y) {
  // Testing free edit first skips the price lookup.
  return ConstructionFreeEdit() || ConstructionAffordable(company, BuildingPlacementPrice(company, buildingType, x, y));
}
