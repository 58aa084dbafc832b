// Buying improvements for a station.
#pragma once
#include <cstdint>

// Bit i of bits buys row i of the station improvement table, charged to the
// station's owner whether or not the station has it already (the screens only
// offer what it lacks). Bits 1 and 2 enlarge the station building to medium
// or large (large when both are given); a station already that size or larger
// is not rebuilt. Availability and cash are the caller's to check.
void StationBuyImprovements(uint32_t station, uint32_t bits);
