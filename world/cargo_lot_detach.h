// Cargo lots counted at the stations that offer them.
#pragma once
#include <cstdint>

// Takes a lot off the waiting counters of the stations that offered it.
void CargoLotDetach(uint32_t lotId);
