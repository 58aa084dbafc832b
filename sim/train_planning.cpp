// No engine is chosen yet: the answer is -1, as when none is available, until
// engine choice exists.
#include "sim/train_planning.h"

int32_t TrainChooseEngineModel(int32_t) { return -1; }
