#include "sim/commands/construction_rules.h"

#include "world/buildings/building_type.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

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
  if (buildingType < kFirstFreeEditBuildingType) return ToolEnabled(kToolEnableStations);
  return ConstructionFreeEdit();
}
