/*
 * Slider steps become signed dollars in bands: 10 gives 10000, 11 gives 20000, 60 gives 600000,
 * 105 gives 6000000.
 */
#include "scenario/events/money_slider.h"

int32_t MoneySliderToDollars(int32_t step) {
  const int64_t v = step < 0 ? -static_cast<int64_t>(step) : step;
  int64_t dollars;
  if (v < 11) dollars = v * 1000;
  else if (v < 60) dollars = (v - 9) * 10000;
  else if (v < 105) dollars = (v - 54) * 100000;
  else dollars = (v - 99) * 1000000;
  // Magnitudes from step 2247 up reach this cap.
  if (dollars > INT32_MAX) dollars = INT32_MAX;
  return static_cast<int32_t>(step < 0 ? -dollars : dollars);
}
