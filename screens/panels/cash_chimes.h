// The cash chimes rung for a delivery.
#pragma once
#include <cstdint>

// Rings n times one of the three chimes, picked by the machine's own
// generator, 150 ms apart; n of 0 or less rings nothing.
void PlayCashChimes(int32_t n);
// The chimes a delivery's net is worth under the delivery chime setting
// (0 one per 25,000, 1 one per 50,000, 2 none): at least one for a gain, at
// most 10.
int32_t CashChimeCount(int32_t revenue, float factor, int32_t stationFees, uint32_t setting);
