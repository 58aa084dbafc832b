// Small queries over the cargo, vehicle and production tables.
#pragma once
#include <cstdint>

int CargoDisplayType(int cargo);
int CargoTypeGroup(int cargo);
int CarTypeForCargo(int cargo);
int IndustryCargoSlot(int cargo, int kind);
void UpdateCargoInUse();
