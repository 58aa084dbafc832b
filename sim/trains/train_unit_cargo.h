// Cargo lots on train units: delivering and leaving them at stations.
#pragma once
#include <cstdint>

struct CargoDeliveryFigures;
struct Station;
struct Train;
struct TrainUnit;

// With a lot aboard: the delivery figures at the station (priced only when
// keep is set, else booked and the unit forgets its lot); 1. Without a lot the
// figures are 0 and the result 0.
int TrainUnitDeliverCargo(TrainUnit* unit, Station* station, CargoDeliveryFigures* figures, int keep);
// With a lot aboard: the lot waits at the station for another train.
void TrainUnitUnloadCargo(TrainUnit* unit, Station* station);
// Under map option 3, flags bit 5 tells whether a unit carries cargo 17;
// without the option the bit is clear.
void TrainUpdateCargo17Flag(Train* train);
