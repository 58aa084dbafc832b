// Cargo lots counted at the stations that offer them.
#pragma once
#include <cstdint>

struct CargoLot;

// Counts a new lot (or one back in its building's stock) at every station
// that serves its source building.
void CargoLotAttach(const CargoLot* lot);
// Takes a lot off the waiting counters of the stations that offered it.
void CargoLotDetach(uint32_t lotId);
