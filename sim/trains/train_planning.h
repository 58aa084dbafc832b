// Engine choice and stop planning for computer trains. Both draw from the game
// generator in a fixed order, so every peer plans the same trains.
#pragma once
#include <cstdint>

#include "sim/trains/route_stop.h"

// The engine model (0..65) a company buys: the fastest by top speed (times
// power unless speedOnly is set) after a random spread of 80..120 %, one draw
// per model considered. Electric models only when nothing else is on offer,
// then any model within its years; 0 when no model qualifies. Availability is
// that of the planning company (g_AiCompanyId).
int32_t TrainChooseEngineModel(int32_t speedOnly);

// Fills out with a station stop for a train of the planning company: the
// first stop (an own station) when first is null, else a second stop that
// values cargo near the first and is reached over mostly own track. Raises
// the planning load ratio step by step up to 5.0 while nothing is found.
// Returns 1 when a stop was produced, else 0.
int AiChooseStop(RouteStop* out, const RouteStop* first, uint32_t trainId);
