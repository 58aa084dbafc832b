// The technological era, the five-level economy with its prime rate and its
// damped random walk, and the interest rate of a company.
#pragma once
#include <cstdint>

// 1, 2 or 3; the era override of the player's settings wins where one machine
// plays (peers of a network game do not share it), then free-edit play, then
// the year (1840 and 1880 begin eras 2 and 3).
int32_t GetEra();
// A new state (0 best .. 4 worst) sets the prime rate 0.09 - 0.01 x state and
// reprices every company; the same state changes nothing.
void SetEconomyState(uint32_t state);
// One step of the walk: at most one a calendar month, none while the
// scenario freezes the economy; draws Random twice.
void EconomyMonthlyStep();
// The prime rate plus the company's interest modifier in percent points,
// rounded down to whole hundredths.
float CompanyInterestRate(int32_t company);
