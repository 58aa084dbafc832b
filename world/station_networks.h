// Groups of stations joined by track.
#pragma once
#include <cstdint>

// Raised while a world is being released: networks are not recomputed and a
// destroyed station does not refill the side list meanwhile.
extern int32_t g_WorldReleaseDepth;

// Recomputes every station network; nothing while a world is released or
// the program shuts down.
void UpdateStationNetworks();

// Stations per network id; ids at or past the limit have no entry.
constexpr uint16_t kStationNetworkLimit = 200;
extern uint16_t g_StationNetworkSizes[kStationNetworkLimit];
