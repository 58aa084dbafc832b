#include "world/station_networks.h"

int32_t WorldReleaseDepth = 0;

// Stations keep their network ids until networks are computed from track.
void UpdateStationNetworks() {}

uint16_t g_StationNetworkSizes[kStationNetworkLimit] = {};
