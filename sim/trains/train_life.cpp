/*
 * Creates, fills and deletes train records, and works out the weight and the no-power flag stored
 * on them. Buying runs from TrainCreate, which makes the tests that can refuse, to TrainInit,
 * which sets the defaults, appends the units and charges the owner. Deletion takes back the book
 * value, the owner's train count, the units and the route before the record returns to its pool.
 * Trains and units are named by pool id, with 0 for none.
 */
#include "sim/trains/train_life.h"

#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/fatal_stop.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_money.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_purchase.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_unit_cargo.h"
#include "sim/trains/train_units.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/buildings/station_networks.h"
#include "world/track/track.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kTrainPriceModifier = 26;
constexpr int kEnginePriceModifier = 27;  // plus the engine class
constexpr int32_t kTrainListScreen = 7, kTrainListControl = 1301, kListRemoveRow = 148;

// A model number outside the table falls back to model 0, so the lookups below cannot index past
// either end.
int32_t ClampModel(int32_t model) { return model < 0 || model >= kEngineModelCount ? 0 : model; }

}  // namespace

// Both tests come before the train is allocated, so a refusal leaves no record to undo and nothing
// posted. Besides the two-station rule, a lack of room for the units or for the train itself also
// returns -1, without a message.
int32_t TrainCreate(int32_t engineModel, int32_t ignored, int32_t company) {
  if (PoolUsedCount(g_StationPool) < 2) {
    // Only the buyer hears of it; every peer refuses alike.
    if (company == g_CurrentCompanyId) g_ViewNotify.ShowMessageBox(GetText(352), 1, 0, 0);
    return -1;
  }
  // A train without its units would be charged for nothing.
  if (!PoolHasRoom(g_TrainUnitPool, g_EngineModels[ClampModel(engineModel)].hasTender ? 2 : 1)) return -1;
  Train blank{};
  const uint32_t id = PoolAlloc(g_TrainPool, &blank);
  if (!id) return -1;
  TrainInit(GetTrain(id), id, engineModel, ignored, company);
  return static_cast<int32_t>(id);
}

// Overwrites the whole record, so it suits only a new one. The id must be set before the units are
// added, because TrainAddUnit reads it from the train, and being_built stays 1 until the units are
// in.
void TrainInit(Train* train, uint32_t id, int32_t engineModel, int32_t, int32_t company) {
  const EngineModel& model = g_EngineModels[ClampModel(engineModel)];
  *train = Train{};
  train->deleted = 0;
  train->being_built = 1;
  train->id = id;
  train->year_built = train->engine_year = g_GameState.date.year;
  train->name[0] = 0;
  train->sand = train->maintenance = train->water = 100.0f;
  train->speed_setting = 85.0f;
  train->territory = 1;
  train->last_tick_minute = g_GameState.clock;
  train->trip_time_factor = 2.0f;
  train->priority = 2;
  train->halt_state = kHaltNewTrain;
  train->current_stop = -1;
  train->run_mode = 2;
  train->claimed_front = train->claimed_back = -1;
  train->owner = static_cast<uint32_t>(company);
  train->departed = 1;
  train->halted = 1;
  TrainRingFree(train);  // a ring left by an earlier train of the id
  // Counted only for a live company; DeleteHeld lowers the count under the same test.
  if (CompanyIsLive(static_cast<uint32_t>(company))) ++GetCompany(static_cast<uint32_t>(company))->train_count;
  // The engine goes in first and so leads the chain, with the tender behind it. Both stay
  // unplaced.
  TrainAddUnit(train, model.engineVehicleType, -1, -1, 0);
  if (model.hasTender) TrainAddUnit(train, model.tenderVehicleType, -1, -1, 0);
  train->being_built = 0;
  // Summed only now, when engine and tender are both in the chain.
  TrainRecomputeWeight(train);
  if (company == g_CurrentCompanyId) g_ViewNotify.SidePanelFillTrains();
  // The price multiplies in single precision; the book keeps whole dollars,
  // the accounts the exact product.
  const float price = TrainPurchasePrice(engineModel, company, nullptr);
  // DeleteHeld writes off this whole figure, not the exact price posted below.
  train->book_value = SaturateToInt(price);
  if (CompanyIsLive(static_cast<uint32_t>(company)))
    CompanyPostBalance(GetCompany(static_cast<uint32_t>(company)), kBalanceTrains, static_cast<double>(price));
  TrainUpdatePowerFlag(train);
}

// The list price times a modifier for all trains and one for the engine's class: class 2 reads
// kind 29. Factors of 1.1 and 0.9 turn 10000 into about 9900. Each factor is narrowed to float
// before the multiplication, and dropping a cast could change the last digits.
float TrainEnginePrice(int32_t engineModel, int32_t company, int32_t territory) {
  const EngineModel& model = g_EngineModels[ClampModel(engineModel)];
  return static_cast<float>(model.price) *
         static_cast<float>(GetRateModifier(kTrainPriceModifier, company, 0, territory)) *
         static_cast<float>(GetRateModifier(kEnginePriceModifier + model.engineClass, company, 0, territory));
}

// Returns null when the unit pool is full, and no unit is set up then. TrainCreate tests for room
// beforehand; a caller that does not must check the result.
TrainUnit* TrainAddUnit(Train* train, int32_t vehicleType, int32_t x, int32_t y, int32_t ringIndex) {
  const uint32_t trainId = train->id;
  const uint32_t id = PoolAlloc(g_TrainUnitPool, nullptr);
  if (!id) return nullptr;
  TrainUnit* unit = GetTrainUnit(id);
  TrainUnitInit(unit, id, trainId, vehicleType, x, y, ringIndex);
  return GetTrainUnit(id);
}

namespace {

// The deletion proper, under a repaint hold.
void DeleteHeld(uint32_t id) {
  // Held until the function returns, so the redraw in TrainDelete comes after the hold has ended.
  RepaintHold hold;
  Train* train = GetTrain(id);
  // Marked first, so that code called from here on can tell that the record is going.
  train->deleted = 1;
  // Accounts and screens are left alone while the program stops or the
  // world is released.
  if (!ShuttingDown && g_WorldReleaseDepth == 0) {
    // Panels, sound and screens are moved off the train while its record can still be read.
    if (g_ViewNotify.InfoPanelPage() == 2 && g_ViewNotify.InfoPanelObjectId() == static_cast<int32_t>(id))
      g_ViewNotify.InfoPanelShow(5, 0, 1, 1);
    if (train->voice) {
      g_ViewNotify.SfxStopByHandle(static_cast<int32_t>(train->voice));
      train->voice = 0;
    }
    if (g_ViewNotify.CurrentScreenMode() == 3 && g_SelectedTrainId == static_cast<int32_t>(id))
      g_ViewNotify.SetScreen(1, 1);
    // The train list drops the train's row, its Scrap and Engine buttons with it.
    if (g_ViewNotify.CurrentScreenMode() == kTrainListScreen) {
      Control* list = g_ViewNotify.UiFindControl(kTrainListControl);
      const int32_t row = list ? g_ViewNotify.ListBoxIndexOf(list, static_cast<int32_t>(id)) : -1;
      if (row >= 0) g_ViewNotify.UiPostMessage(kListRemoveRow, kTrainListControl, row, 0);
    }
    // Cleared only after the screen test above, which compares the selection with this id;
    // clearing it earlier would leave that screen open on a deleted train.
    if (g_SelectedTrainId == static_cast<int32_t>(id)) g_SelectedTrainId = 0;
    // Kept in a local because the record's owner is cleared before the side panel is refilled, and
    // the test for that refill still needs it.
    const uint32_t owner = train->owner;
    if (CompanyIsLive(owner)) {
      Company* company = GetCompany(owner);
      // A book value of 12000 posts -12000 to the train assets and to the income category
      // together.
      CompanyPostAssetAndIncome(company, kBalanceTrains, kIncomeEngineUpkeep, -static_cast<double>(train->book_value));
      if (company->train_count > 0) --company->train_count;
    }
    train->owner = 0;
    if (static_cast<int32_t>(owner) == g_CurrentCompanyId) g_ViewNotify.SidePanelFillTrains();
  }
  // Units go from the tail forward, also while the program stops. The bound of 0x10000 ends the
  // loop if a damaged chain never becomes empty.
  for (int32_t n = 0; train->last_unit && n < 0x10000; ++n) TrainRemoveUnit(train, train->last_unit);
  train->lead_unit = train->last_unit = 0;
  TrainUpdateOccupancy(train, -1, -1);
  TrainRingFree(train);
  // The stop array is found by the train's id, so it is freed before the id goes back to the pool,
  // and the count drops to 0 with it.
  FreeAndClear(&TrainStopArray(id));
  train->stop_count = 0;
  PoolFree(g_TrainPool, id);
}

}  // namespace

// An id that is not live is ignored, so deleting the same train twice does nothing the second
// time.
void TrainDelete(uint32_t id) {
  if (!TrainIsLive(id)) return;
  DeleteHeld(id);
  g_ViewNotify.UiUpdateScreen(0, 0);
}

void TrainDeleteById(uint32_t id) { TrainDelete(id); }

// The running year is moved into the history before anything else. Setting engine_year to the
// current year also brings the age used by TrainMonthlyUpkeep back to 0.
void TrainResetStatistics(Train* train) {
  TrainShiftRevenueYears(train);
  train->year_built = g_GameState.date.year;
  train->engine_year = g_GameState.date.year;
  train->cached_load_minute = 0;
  train->distance_per_minute = 0;
  train->step_start_minute = 0;
  train->wait_until = 0;
  train->last_tick_minute = g_GameState.clock;
  train->departure_minute = g_GameState.clock;
}

// Walks the whole chain and replaces both sums. An engine of 100, a tender of 50 and two cars of
// 30 give a total of 210 and a car weight of 60.
void TrainRecomputeWeight(Train* train) {
  uint32_t total = 0, cars = 0;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    const uint32_t w = TrainUnitWeight(unit);
    total += w;
    if (g_VehicleTypes[ClampVehicleType(unit->vehicle_type)].kind == kVehicleCar) cars += w;
    return true;
  });
  train->total_weight = total;
  train->car_weight = cars;
  TrainUpdateCargo17Flag(train);
}

// The flag is worked out afresh from the cell under the lead unit. Other engine classes, and
// trains that are off the map or have an unplaced lead, get it cleared.
void TrainUpdatePowerFlag(Train* train) {
  bool noPower = false;
  const int32_t model = TrainGetEngineModel(train);
  if (model >= 0 && model < kEngineModelCount && g_EngineModels[model].engineClass == 2 && train->on_map &&
      TrainUnitIsLive(train->lead_unit) && GetTrainUnit(train->lead_unit)->placed) {
    const TrainUnit* lead = GetTrainUnit(train->lead_unit);
    const MapCell* cell = MapCellOnMap(lead->x, lead->y);
    const TrackPiece* piece = cell && TrackPieceIsLive(cell->track_piece) ? GetTrackPiece(cell->track_piece) : nullptr;
    // A cell without a live track piece counts as unpowered, like a piece without wires.
    noPower = !piece || !(piece->flags & kTrackElectrified);
  }
  train->flags = static_cast<uint8_t>(noPower ? train->flags | kTrainNoPower : train->flags & ~kTrainNoPower);
}

const char* TrainGetName(Train* train) { return train->name; }
