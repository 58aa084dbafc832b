// The station detail screen.
#pragma once
#include <cstdint>

// Adds bought improvement bits to the station the screen shows and shows the
// purchase.
void AddStationBuilding(uint32_t bits);
// The improvement (a station size bit) that the screen offers for a station
// this machine just built.
extern uint32_t PendingStationBuilding;
