// The purchase window is not built yet: nothing is bought.
#include "screens/train_screen.h"

int32_t g_TrainBuyEngineClass = 0;

int32_t TrainBuyDialog(uint32_t, int32_t) { return 0; }
