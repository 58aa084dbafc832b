#include "sim/ai_trains.h"

#include "sim/sim_trace.h"
#include "sim/train.h"

float g_AiLoadRatio = 0;

// The route is left as it is until the computer companies plan trains; the
// call is announced to the observers.
void AiReplanTrainRoute(uint32_t trainId) { SimTrace("AiReplanTrainRoute", static_cast<int32_t>(trainId)); }

// The stop's car list stays as the route gives it until the computer
// companies choose their cars; the call is announced to the observers.
void AiAdjustStopConsist(Train* train) { SimTrace("AiAdjustStopConsist", static_cast<int32_t>(train->id)); }
