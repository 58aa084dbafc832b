// A station's supply and demand picture and its waiting cargo lots.
#pragma once
#include <cstdint>

struct Building;
struct Station;

// Rebuilds waiting, supply, supply level, demand, demand amount, the town
// flags and the price levels from the linked buildings; a deleted station is
// left alone.
void StationRecomputeSupplyDemand(Station* station);
// The lot waits at the station from now on (head of its list); the station
// is recomputed. Nothing for a deleted station.
void StationLinkCargoLot(Station* station, uint32_t lotId);
// Takes a lot out of the station's waiting list.
void StationUnlinkCargoLot(Station* station, uint32_t lotId);
// Gives the oldest lot of the kind offered here (producers' stock, then the
// waiting list) to the train unit; its id, or 0 when none is offered.
uint32_t StationTakeCargoLot(Station* station, int kind, uint32_t unitId);
// A lot back at its pick-up station: returned to its source's stock while
// young enough, else deleted.
void StationExpireCargoLot(Station* station, uint32_t lotId);
// The n-th (from 0) building of the station's links and that link's
// distance; null past the end.
Building* StationNthLinkedBuilding(const Station* station, int32_t n, int32_t* distance);
// Kinds supplied (level not 0); with fold, the pairs 36/41 and 39/40 count
// once each.
int32_t StationCountSupplies(const Station* station, int fold);
// The n-th (from 1) supplied kind: those of level 1 in kind order, then
// those of level 2; -1 past the end.
int32_t StationFindSupply(const Station* station, int32_t n);
int32_t StationCountDemands(const Station* station, int fold);
// The n-th (from 1) demanded kind in kind order; -1 past the end.
int32_t StationFindDemand(const Station* station, int32_t n);
