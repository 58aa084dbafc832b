// The money slider of the event editor: its steps grow coarser with size.
#pragma once
#include <cstdint>

// Dollars of a slider step; the result has the step's sign.
int32_t MoneySliderToDollars(int32_t step);
