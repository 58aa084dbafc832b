/*
 * Answers lookups over the cargo, vehicle and production tables, rebuilds the flags of cargos in
 * play from the scenario header and the production rows, and picks an orientation for the station
 * tool. The lookups read shared tables and change nothing, while the flag update writes into the
 * game data and the orientation goes back through the caller's pointer.
 */
#include "world/buildings/cargo_query.h"

#include <cstring>

#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building_placement.h"
#include "world/state/game_data_access.h"
#include "world/buildings/production_table.h"
#include "world/state/selections.h"
#include "world/state/view_state.h"
#include "world/state/view_notify.h"

namespace {

// Cargo 127 and other bytes that name no row have no group flag.
bool GroupFlag(int cargo) { return cargo >= 0 && cargo < kCargoTypeCount && g_CargoTypes[cargo].groupFlag != 0; }

}  // namespace

int CargoDisplayType(int cargo) { return GroupFlag(cargo) ? 42 : cargo; }

int CargoTypeGroup(int cargo) {
  // Only flagged cargos 36 to 42 are folded: 40 joins 39, and 41 and 42 join 36.
  if (!GroupFlag(cargo) || cargo < 36 || cargo > 42) return cargo;
  switch (cargo) {
    case 37: return 37;
    case 38: return 38;
    case 39:
    case 40: return 39;
    default: return 36;  // 36, 41 and 42
  }
}

int CarTypeForCargo(int cargo) {
  const int32_t year = GameDataYear();
  for (int r = 0; r < kVehicleTypeCount; ++r) {
    const VehicleType& v = g_VehicleTypes[r];
    if (v.cargo == cargo && v.firstYear <= year && year <= v.lastYear) return r;
  }
  // Row 0 also stands for no match.
  return 0;
}

int IndustryCargoSlot(int cargo, int kind) {
  const ProductionRow& row = ProductionRowOf(kind);
  for (int s = 0; s < kProductionSlots; ++s)
    if (row.slots[s].output == cargo) return s;
  return -1;
}

void UpdateCargoInUse() {
  uint8_t* flags = GameCargoInUseFlags();
  const uint8_t* header = FileHeaderBlock();
  const bool alternate = AlternateEconomy();
  std::memset(flags, 0, kCargoTypeCount);
  if (!alternate) flags[0] = flags[1] = flags[44] = flags[45] = 1;
  for (int k = 0; k < kProductionKinds; ++k) {
    // A non-zero byte at the start of a kind's 9-byte header record leaves its outputs out.
    if (header[kHeaderKindRecords + 9 * k] != 0) continue;
    const ProductionRow& row = ProductionRowOf(k);
    for (const ProductionSlot& s : row.slots)
      if (s.output < kCargoTypeCount) flags[s.output] = 1;
  }
  // Replaces everything gathered above, so this must follow the loop over the kinds.
  if (alternate)
    for (int c = 0; c < kCargoTypeCount; ++c) flags[c] = (c >= 36 && c <= 42) ? 1 : 0;
  uint32_t startYear;
  std::memcpy(&startYear, header + kHeaderStartYear, 4);
  if (MapWidth() == 300 && MapHeight() == 500 && PlayersInPlay() == 1 && CompaniesInPlay() == 1 &&
      header[kHeaderSilenceByte] == 1 && startYear == 1941)
    for (int c = 0; c < kCargoTypeCount; ++c) flags[c] = (c >= 32 && c <= 34) ? 1 : 0;
}

void FindBuildDirectionNear(int32_t* type, int32_t x, int32_t y) {
  // Eight consecutive types form a group, one per orientation. With rotation 1 and choice 2 the
  // offset is (2 + 2 + 5) & 7 = 1.
  const int32_t group = *type / 8;
  const int32_t choice = g_ViewNotify.BuildToolParam(2);
  if (choice != 8) {
    const int32_t* view = g_ViewNotify.FindGameViewData();
    const int32_t rotation = view ? view[kViewWordRotation] : 0;
    *type = group * 8 + ((2 * rotation + choice + 5) & 7);
    return;
  }
  // Pass 0 wants no track to lay, pass 1 a connected site.
  for (int32_t d = 0; d <= 3; ++d)
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t dx = -d; dx <= d; ++dx)
        for (int32_t dy = -d; dy <= d; ++dy) {
          // Keeps only cells exactly d steps away, since nearer ones have been tried.
          if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) != d) continue;
          for (int32_t o = 0; o < 8; ++o) {
            int32_t unconnected = 0, trackNeeded = 0;
            if (!CanPlaceBuilding(x + dx, y + dy, group * 8 + o, g_CurrentCompanyId, 1, 0, 1, &unconnected,
                                  &trackNeeded, 0))
              continue;
            // Distance outranks the pass: a connected site at distance 0 beats a site needing no
            // track at distance 1.
            if ((pass == 0 ? trackNeeded : unconnected) == 0) {
              *type = group * 8 + o;
              return;
            }
          }
        }
}
