/*
 * Decides whether a production slot counts in the current game year by testing its years, its
 * output and its two inputs in turn.
 */
#include "screens/building_popup.h"

#include "net/net_version.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/buildings/production_table.h"

namespace {
constexpr uint8_t kNoCargo = 127;

// The bound keeps the index inside the table; the no-cargo value 127 is therefore never looked up.
bool InUse(uint8_t cargo) { return cargo < 46 && g_GameState.cargo_in_use[cargo] != 0; }
}  // namespace

int32_t CargoAvailableInYear(const ProductionSlot* slot) {
  const int32_t year = g_GameState.date.year;
  const uint8_t c1 = slot->output, c2 = slot->inputs[0].cargo, c3 = slot->inputs[1].cargo;
  if (c1 == kNoCargo && c2 == kNoCargo) return 0;
  if (year < slot->firstYear || year > slot->lastYear) return 0;
  if (c1 != kNoCargo && !InUse(c1)) return 0;
  const bool lateRules = NetGetCommonVersion() > 9010;
  // Scenario option 1 lets a slot run without its inputs.
  const bool withoutInputs = FileHeaderBlock()[kHeaderMapOption1] != 0;
  // An unused first input is forgiven when its boost exceeds 0.01 under the later rules, or when
  // option 1 is set.
  if (c2 != kNoCargo && !InUse(c2) && !((slot->inputs[0].boost > 0.01f && lateRules) || withoutInputs)) return 0;
  if (c3 == kNoCargo || InUse(c3) || (slot->inputs[1].boost > 0.01f && lateRules)) return 1;
  return withoutInputs ? 1 : 0;
}

// Nothing is opened until the pop-up's window exists.
void OpenBuildingPopup(int32_t, int32_t, int32_t, int32_t, const char*, int32_t) {}
