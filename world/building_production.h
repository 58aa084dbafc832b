// A building's production: its stock of cargo lots.
#pragma once
#include <cstdint>

struct Building;
struct CargoLot;

// Takes a lot out of the building's lot list; returns the lot.
CargoLot* BuildingUnlinkCargoLot(Building* building, uint32_t lotId);
// Starts the building's production figures over at a new game date.
void BuildingDateReset(Building* building);
