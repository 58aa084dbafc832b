// Every kind counts as wanted until loading looks along the route for the
// stations that demand it.
#include "sim/train_loading.h"

int32_t TrainWantsCargo(Train*, int32_t) { return 1; }
