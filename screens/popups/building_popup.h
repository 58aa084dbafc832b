// The building and industry pop-up.
#pragma once
#include <cstdint>

// The information pop-up of a building with a text, at (x, y) or centred for
// -1, -1.
void OpenBuildingPopup(int32_t x, int32_t y, int32_t building, int32_t flag, const char* text, int32_t flag2);
