// Groups of stations joined by track.
#pragma once
#include <cstdint>

// Raised while a world is being released: networks are not recomputed and a
// destroyed station does not refill the side list meanwhile.
extern int32_t g_WorldReleaseDepth;

// Recomputes every station network; nothing while a world is released or
// the program shuts down.
void UpdateStationNetworks();
// Steps 1 and 2 of the recomputation for a protocol version: every station's
// network id and the size of each network.
void AssignStationNetworks(int32_t version);
// Counts the stations of each network from the ids the stations hold (a
// loaded world keeps the grouping it was saved with).
void CountStationNetworks();
// Stations in the network; 0 for an id no network has.
int32_t StationNetworkStations(uint32_t network);
// True when one network (id below 256) holds a station at each place: kind 0
// a territory id, kind 1 a city id; with a company only its stations count.
bool PlacesLinkedByStations(int32_t place1, int32_t kind1, int32_t place2, int32_t kind2, int32_t company);

// Set when track building or removal leaves the regrouping to the month's
// end (many stations), for the month's end to regroup and clear.
extern int32_t g_StationNetworksUpdateRequest;
