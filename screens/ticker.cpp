// Messages are dropped until the main screen shows a ticker.
#include "screens/ticker.h"

#include "sim/sim_trace.h"
#include "sim/train_unload.h"

void TickerPost(const char*, int32_t, int32_t, int32_t, int32_t) {}
void TickerClear() {}

// Announced to the observers with the train and the total revenue, then dropped
// like every message until the ticker exists.
void TickerPostDelivery(const DeliveryReport* report) {
  SimTrace("TickerPostDelivery", static_cast<int32_t>(report->train), report->total);
}
