// Messages are dropped until the main screen shows a ticker.
#include "screens/panels/ticker.h"

#include "economy/ai/finance_step.h"

#include "sim/clock/sim_trace.h"
#include "sim/trains/train_unload.h"

// A computer company trying refinancing on its own record posts nothing.
void TickerPost(const char*, int32_t, int32_t, int32_t, int32_t) {
  if (g_AiFinanceTrialCounter > 0) return;
}

namespace {
DeliveryReport g_DeliveryCopy;
bool g_HasDeliveryCopy = false;
}  // namespace

void TickerClear() { g_HasDeliveryCopy = false; }

// The copy is kept and the post announced to the observers; nothing is shown
// and no chime rings until the ticker exists.
void TickerPostDelivery(const DeliveryReport* report) {
  g_DeliveryCopy = *report;
  g_HasDeliveryCopy = true;
  SimTrace("TickerPostDelivery", static_cast<int32_t>(report->train), report->total);
}

const DeliveryReport* TickerDeliveryCopy() { return g_HasDeliveryCopy ? &g_DeliveryCopy : nullptr; }
