// The station detail screen.
#pragma once
#include <cstdint>

#include "world/state/selections.h"

// Adds bought improvement bits to the station the screen shows and shows the
// purchase.
void AddStationBuilding(uint32_t bits);
