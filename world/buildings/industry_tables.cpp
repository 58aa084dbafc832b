/*
 * Adapts the production table to the scenario and to the current year. The set-up writes the
 * scenario's rates and its own row for kind 28 into the normal half, then has the yearly update
 * rebuild that row's stock list. The yearly update derives the stock cargos and demands of one
 * kind from the slots open in that year, so it has to run again after slots or the year change.
 */
#include "world/buildings/industry_tables.h"

#include <cmath>
#include <cstring>

#include "sim/stations/cargo_type.h"
#include "world/state/game_data_access.h"
#include "world/buildings/production_table.h"

int32_t g_TrackElectrificationBase = 8000;

namespace {

constexpr int kScenarioKind = 28;
constexpr int kHousesKind = 18;

// The low byte of a truncated sum; sums beyond the integer range (which a
// demand figure from a scenario could reach) saturate instead of overflowing.
uint8_t LowByteOfTruncated(float sum) {
  // Only NaN differs from itself; it must be caught before the integer cast, which is undefined
  // for it.
  if (!(sum == sum)) return 0;
  if (sum >= 2147483647.0f) return 0xFF;
  if (sum <= -2147483648.0f) return 0;
  return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(sum)));
}

bool SlotActive(const ProductionSlot& s, int32_t year) { return s.firstYear <= year && year <= s.lastYear; }

// A cargo byte from a file that names no row of the cargo table means none.
uint8_t SanitizeCargo(uint8_t cargo) { return cargo < kCargoTypeCount ? cargo : kCargoNone; }

void YearUpdateRow(ProductionRow& row, int32_t year) {
  int count = 0;
  std::memset(row.stockCargo, kCargoNone, sizeof row.stockCargo);
  for (ProductionSlot& s : row.slots) {
    if (!SlotActive(s, year)) continue;
    for (ProductionInput& in : s.inputs) {
      if (in.cargo == kCargoNone) continue;
      int pos = 0;
      while (pos < count && row.stockCargo[pos] != in.cargo) ++pos;
      // Inputs naming the same cargo share one entry. In normal kind 5 in 1920, slots 0 and 2 both
      // take cargo 21, so its demand becomes 3 + 3 = 6.
      if (pos == count) {
        if (count == kStockEntries) continue;
        row.stockCargo[count++] = in.cargo;
      }
      in.stockIndex = static_cast<uint8_t>(pos);
    }
  }
  std::memset(row.stockDemand, 0, sizeof row.stockDemand);
  for (const ProductionSlot& s : row.slots) {
    if (!SlotActive(s, year)) continue;
    for (const ProductionInput& in : s.inputs) {
      if (in.cargo == kCargoNone || in.stockIndex >= kStockEntries) continue;
      const float sum = static_cast<float>(row.stockDemand[in.stockIndex]) + in.demand;
      // The fraction is lost at each addition, so two demands of 0.5 give 0.
      row.stockDemand[in.stockIndex] = LowByteOfTruncated(sum);
    }
  }
}

int32_t CargoFirstYear(uint8_t cargo) {
  return cargo < kCargoTypeCount ? static_cast<int32_t>(g_CargoTypes[cargo].firstYear) : 0;
}

}  // namespace

void IndustryTypeYearUpdate(int kind) {
  if (kind < 0 || kind >= kProductionKinds) return;
  const int32_t year = GameDataYear();
  for (int v = 0; v < 2; ++v) YearUpdateRow(g_ProductionTable[v][kind], year);
}

void IndustryTablesInit() {
  const uint8_t* header = FileHeaderBlock();
  if (!AlternateEconomy()) {
    ProductionRow& houses = g_ProductionTable[0][kHousesKind];
    // Slots 0, 2 and 3 are the three periods of cargo 0; slot 1, which makes cargo 1, is not
    // touched.
    switch (header[kHeaderProductionChoice]) {
      case 0:
        houses.slots[3].rate = 0.4f, houses.slots[0].rate = 0.6f, houses.slots[2].rate = 0.5f;
        break;
      case 1:
        houses.slots[3].rate = 0.3f, houses.slots[0].rate = 0.5f, houses.slots[2].rate = 0.4f;
        break;
      default:
        houses.slots[3].rate = 0.2f, houses.slots[0].rate = 0.5f, houses.slots[2].rate = 0.4f;
        break;
    }
    switch (header[kHeaderConstructionChoice]) {
      case 0: g_TrackElectrificationBase = 8000; break;
      case 1: g_TrackElectrificationBase = 6000; break;
      case 2: g_TrackElectrificationBase = 5000; break;
      // Other values keep the base already set.
      default: break;
    }
    ProductionRow& row = g_ProductionTable[0][kScenarioKind];
    std::memcpy(&row, header + kHeaderKind28Row, sizeof row);
    for (ProductionSlot& s : row.slots) {
      s.output = SanitizeCargo(s.output);
      s.inputs[0].cargo = SanitizeCargo(s.inputs[0].cargo);
      int32_t first = 1800;
      if (CargoFirstYear(s.output) > first) first = CargoFirstYear(s.output);
      // A primary slot does not wait for its input cargo: with output from 1850 and input from
      // 1905 it opens in 1850, any other slot in 1905.
      if (s.primary == 0 && CargoFirstYear(s.inputs[0].cargo) > first) first = CargoFirstYear(s.inputs[0].cargo);
      s.firstYear = static_cast<int16_t>(first);
      s.lastYear = 9999;
      s.inputs[1].cargo = kCargoNone;
    }
  }
  // Comes last because the stock list is built from the slots rewritten above.
  IndustryTypeYearUpdate(kScenarioKind);
}
