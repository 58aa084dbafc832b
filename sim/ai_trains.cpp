#include "sim/ai_trains.h"

#include "sim/sim_trace.h"

// The route is left as it is until the computer companies plan trains; the
// call is announced to the observers.
void AiReplanTrainRoute(uint32_t trainId) { SimTrace("AiReplanTrainRoute", static_cast<int32_t>(trainId)); }
