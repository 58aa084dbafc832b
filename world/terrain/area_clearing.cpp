/*
 * Clears a disc of map cells in two passes over one cell list. The first pass asks the track
 * removal and PriceBuilding whether each cell may go and adds up the price; the first reason
 * found, or too little cash, ends the call before the second pass starts. The company's accounts
 * are then charged, and the second pass removes track, plants and buildings, and in free editing
 * rivers and ground flags too. ClearTile serves both passes, with a reason pointer in the first
 * and null in the second.
 */
#include "world/terrain/area_clearing.h"

#include <cmath>
#include <vector>

#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/terrain/ground_features.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_tools.h"
#include "world/track/track.h"
#include "world/track/track_removal.h"

namespace {

// Indexed by the refusal reason, so kClearCash (6) gives 1126. The ids are not one run: 1129 is
// left out and index 9 gives 1130.
constexpr int32_t kReasonTexts[10] = {1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1130};
constexpr int32_t kTrackCellPrice = 1000;
constexpr int32_t kFeaturePrice = 1000;
constexpr int kDemolitionModifier = 304;
constexpr int kExpenseCategory = 5;
constexpr int kCashItem = 0;
constexpr int kBuildingAssetItem = 2;
constexpr int kTrackAssetItem = 3;
constexpr int kMessageStyle = 1;

struct Cell {
  int32_t x, y;
};

// The cells within the radius, column by column.
std::vector<Cell> AreaCells(int32_t cx, int32_t cy, int32_t r) {
  std::vector<Cell> cells;
  for (int32_t x = cx - r; x <= cx + r; ++x) {
    for (int32_t y = cy - r; y <= cy + r; ++y) {
      // Dropping cells off the map here lets both passes of ClearArea use MapCellAt without a test
      // of their own.
      if (!MapCellOnMap(x, y)) continue;
      const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
      if (SaturateToInt(std::sqrt(dx * dx + dy * dy)) <= r) cells.push_back({x, y});
    }
  }
  return cells;
}

inline int32_t Truncated(double v) { return SaturateToInt(v); }

// Checks and prices the building on a cell; a reason when it may not go.
int32_t PriceBuilding(const Building& b, int32_t company, double* cost, double* value) {
  // Company 0 owns nothing: without the first test an unowned building would count as its own and
  // be priced at a tenth.
  const bool own = company != 0 && b.owner == company;
  const bool acceptable = own || (b.owner == 0 && b.kind != 0);
  // The editor clears anyone's building; the flood fill checks nothing.
  if (!g_FloodFillLetPass && !g_MapEditorFlag) {
    if (!acceptable) return kClearForeignBuilding;
    // One link to another company's station is enough to refuse, even when the building itself is
    // the company's own.
    for (int n = 0;; ++n) {
      const Station* s = BuildingNthLink(&b, n, nullptr);
      if (!s) break;
      if (static_cast<int32_t>(s->owner) != company) return kClearForeignStation;
    }
  }
  // A type cost of 10000 gives 1000 for an own building and 7500 for another, before the rate
  // modifier. The same price goes into both sums, so value is the building share of cost, which
  // ClearArea books apart from track and features.
  const double price = static_cast<double>(g_BuildingTypes[b.type].cost) * (own ? 0.1 : 0.75) *
                       GetRateModifier(kDemolitionModifier, company, 0, b.territory);
  *cost = Truncated(*cost + price);
  *value = Truncated(*value + price);
  return 0;
}

// Free editing: a free-edit game, and the map editor.
bool FreeEdit() { return g_GameState.free_edit != 0 || g_MapEditorFlag != 0; }

int32_t Refuse(int32_t reason, int32_t* reasonOut, int showMessage) {
  if (showMessage) g_ViewNotify.ShowMessageBox(GetText(ClearAreaReasonText(reason)), kMessageStyle, 0, 0);
  if (reasonOut) *reasonOut = reason;
  return 0;
}

}  // namespace

int32_t ClearAreaReasonText(int32_t reason) { return reason >= 0 && reason < 10 ? kReasonTexts[reason] : 1120; }

// A missing map or a radius out of range returns 0 before either output is written; a later
// refusal writes only reasonOut.
int ClearArea(int32_t company, int32_t cx, int32_t cy, int32_t r, int priceOnly, int32_t* costOut,
              int32_t* reasonOut, int showMessage, int noHighlight) {
  // Commands come from peers and files: a radius beyond the map clears nothing.
  if (!g_MapCells || r < 0 || r > (g_MapWidth > g_MapHeight ? g_MapWidth : g_MapHeight)) return 0;
  if (!priceOnly)
    g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1);
  Company* c = company != 0 && CompanyIsLive(static_cast<uint32_t>(company)) ? GetCompany(company) : nullptr;
  const std::vector<Cell> area = AreaCells(cx, cy, r);

  double cost = 0, value = 0;
  std::vector<uint32_t> priced;
  // With a common version of 9008 or lower the ground features are cleared but not priced.
  const bool featuresPriced = NetGetCommonVersion() > 9008;
  for (const Cell& p : area) {
    const MapCell& cell = *MapCellAt(p.x, p.y);
    if (cell.b2 & kCellTrack) {
      int32_t reason = 0;
      ClearTile(p.x, p.y, company, &reason);
      if (reason) return Refuse(reason, reasonOut, showMessage);
      cost += kTrackCellPrice;
    }
    if (const Building* b = BuildingAt(p.x, p.y)) {
      // A building covering several cells of the area is paid for once.
      bool seen = false;
      for (uint32_t id : priced) seen = seen || id == b->id;
      if (!seen) {
        priced.push_back(b->id);
        if (const int32_t reason = PriceBuilding(*b, company, &cost, &value))
          return Refuse(reason, reasonOut, showMessage);
      }
    }
    if (featuresPriced && !(cell.b2 & kCellTrack)) cost += kFeaturePrice * TileFeatureCount(&cell);
  }

  // Without a company there is no cash to check: only free editing and the
  // flood fill clear for nobody.
  if (!FreeEdit() && !g_FloodFillLetPass && (!c || CompanyBalanceItem(c, kCashItem) < cost))
    return Refuse(kClearCash, reasonOut, showMessage);

  if (!priceOnly && cost != 0 && c) {
    if (!g_MapEditorFlag) {
      CompanyPostBalance(c, kBuildingAssetItem, value);
      // What stays in cost is the track and feature share: one track cell and a 7500 building make
      // 8500, of which 1000 goes on to the income posting and the goodwill.
      cost -= value;
    }
    CompanyPostIncome(c, kExpenseCategory, -cost);
    // A cost of 10000 takes 200 + 100 = 300 goodwill, and a clearing with nothing left in cost
    // still takes 200. The next line stops the fall at 0.
    const int32_t fall = cost < 1 ? 200 : Truncated(200 + std::sqrt(cost));
    c->goodwill = c->goodwill > fall ? c->goodwill - fall : 0;
  }

  if (!priceOnly) {
    for (const Cell& p : area) {
      // Reset for each cell, so that the value read after ClearTile belongs to this cell alone.
      g_RemovedTrackValue = 0;
      ClearTile(p.x, p.y, company, nullptr);
      if (c) {
        const double v = g_RemovedTrackValue;
        CompanyPostIncome(c, kExpenseCategory, -v);
        CompanyPostBalance(c, kCashItem, v);
        CompanyPostBalance(c, kTrackAssetItem, -v);
        CompanyPostBalance(c, kCashItem, -v);
      }
      // An amount of -100 empties a cell in one call (8 - 100 is below 1) and lies beyond the
      // range in which the brush skips cells at random, so nothing is drawn from Random here.
      TreeBrush(p.x, p.y, 0, -100, 1);
      DemolishBuildingAt(p.x, p.y);
      if (FreeEdit()) {
        MapCell& cell = *MapCellAt(p.x, p.y);
        if (g_MapEditorFlag) {
          if (const CellObject* city = CellObjectFind(cell, kCellObjectCity)) DeleteCity(city->ref);
          cell.b1 &= static_cast<uint8_t>(~kCellEditorTag);
        }
        SetTileRiver(p.x, p.y, 0, 1);
        SetTileGroundFlag(p.x, p.y, 0);
      }
    }
  }

  // The accounts were charged with the unrounded cost; only the reported figure is rounded.
  if (costOut) *costOut = Truncated(cost) / 1000 * 1000;
  if (!priceOnly && !noHighlight) g_ViewNotify.UpdateMapHighlight(0);
  if (reasonOut) *reasonOut = 0;
  return 1;
}
