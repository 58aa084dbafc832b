// Units and routes are not walked yet: a train counts no units and has no
// current station until train units and route stops exist.
#include "sim/train_query.h"

int32_t TrainCountUnits(const Train*) { return 0; }
uint32_t TrainCurrentStationId(const Train*) { return 0; }
