// The industry production table: per building kind, what it produces and
// consumes year by year, in the normal (variant 0) and the alternate economy
// (variant 1). Other code reads the rows in place by their byte offsets.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kProductionKinds = 53;
constexpr int kProductionSlots = 4;
constexpr int kStockEntries = 8;

#pragma pack(push, 1)
struct ProductionInput {
  uint8_t cargo;  // 127: no input
  uint8_t unitsPerBatch;
  float boost;
  uint8_t stockIndex;  // derived
  float demand;
};
struct ProductionSlot {
  int16_t firstYear;
  int16_t lastYear;
  uint8_t primary;  // 1: produces on its own at its yearly rate
  uint8_t output;   // 127: none
  float rate;
  ProductionInput inputs[2];
};
struct ProductionRow {
  ProductionSlot slots[kProductionSlots];
  uint8_t stockCargo[kStockEntries];   // derived
  uint8_t stockDemand[kStockEntries];  // derived
};
#pragma pack(pop)
CDV_RECORD_SIZE(ProductionInput, 11);
CDV_FIELD_AT(ProductionInput, boost, 2);
CDV_FIELD_AT(ProductionInput, stockIndex, 6);
CDV_FIELD_AT(ProductionInput, demand, 7);
CDV_RECORD_SIZE(ProductionSlot, 32);
CDV_FIELD_AT(ProductionSlot, lastYear, 2);
CDV_FIELD_AT(ProductionSlot, primary, 4);
CDV_FIELD_AT(ProductionSlot, output, 5);
CDV_FIELD_AT(ProductionSlot, rate, 6);
CDV_FIELD_AT(ProductionSlot, inputs, 10);
CDV_RECORD_SIZE(ProductionRow, 144);
CDV_FIELD_AT(ProductionRow, stockCargo, 128);
CDV_FIELD_AT(ProductionRow, stockDemand, 136);

inline void SwapRecord(ProductionInput& r) {
  CDV_SWAP(r, boost);
  CDV_SWAP(r, demand);
}
inline void SwapRecord(ProductionSlot& r) {
  CDV_SWAP(r, firstYear);
  CDV_SWAP(r, lastYear);
  CDV_SWAP(r, rate);
  CDV_SWAP(r, inputs);
}
inline void SwapRecord(ProductionRow& r) { CDV_SWAP(r, slots); }

// [variant][kind]; each variant is 7632 bytes.
extern ProductionRow g_ProductionTable[2][kProductionKinds];

// Restores the compiled-in rows of both variants.
void ProductionTableReset();
// The variant in use: 1 under the alternate economy.
int ProductionVariant();
// The row of a kind in the variant in use; kinds from files are clamped.
ProductionRow& ProductionRowOf(int kind);

// 1 when the slot is in effect this game year: within its years, its cargo
// in use, its inputs in use (or allowed without them), else 0.
int32_t CargoAvailableInYear(const ProductionSlot* slot);
