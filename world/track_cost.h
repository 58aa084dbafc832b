// Per-cell track prices in dollars, set for a whole route search.
#pragma once
#include <cstdint>

// P: one half piece of single track.
extern int32_t g_TrackPieceCost;
// E: electrifying a piece.
extern int32_t g_TrackElectrificationCost;
