#include "world/station_networks.h"

int32_t g_WorldReleaseDepth = 0;

// Stations keep their network ids until networks are computed from track.
void UpdateStationNetworks() {}

uint16_t g_StationNetworkSizes[kStationNetworkLimit] = {};
