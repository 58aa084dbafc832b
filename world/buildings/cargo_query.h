// Small queries over the cargo, vehicle and production tables.
#pragma once
#include <cstdint>

int CargoDisplayType(int cargo);
int CargoTypeGroup(int cargo);
int CarTypeForCargo(int cargo);
int IndustryCargoSlot(int cargo, int kind);
void UpdateCargoInUse();
// Picks the orientation of a station building type for the station tool at
// cell (x, y): the tool's choice turned by the main view's rotation, or with
// the automatic choice the first orientation that can be placed within 3
// cells, preferring placements that need no track laid and then those that
// connect. The type is left alone when nothing fits.
void FindBuildDirectionNear(int32_t* type, int32_t x, int32_t y);
