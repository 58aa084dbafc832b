// A station's waiting cargo lots.
#pragma once
#include <cstdint>

struct Station;

// Takes a lot out of the station's waiting list.
void StationUnlinkCargoLot(Station* station, uint32_t lotId);
