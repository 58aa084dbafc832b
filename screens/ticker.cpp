// Messages are dropped until the main screen shows a ticker.
#include "screens/ticker.h"

void TickerPost(const char*, int32_t, int32_t, int32_t, int32_t) {}
void TickerClear() {}
