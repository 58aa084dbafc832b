// The building and industry pop-up, and whether a production slot is in
// effect, which the station cargo and the production pass share with it.
#pragma once
#include <cstdint>

struct ProductionSlot;

// 1 when the slot is in effect this game year: within its years, its cargo
// in use, its inputs in use (or allowed without them), else 0.
int32_t CargoAvailableInYear(const ProductionSlot* slot);

// The information pop-up of a building with a text, at (x, y) or centred for
// -1, -1.
void OpenBuildingPopup(int32_t x, int32_t y, int32_t building, int32_t flag, const char* text, int32_t flag2);
