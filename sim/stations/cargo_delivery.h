// What a delivered cargo lot earns, and the bookkeeping of the delivery.
#pragma once
#include <cstdint>

struct Station;

// Figures of one delivery.
struct CargoDeliveryFigures {
  int32_t revenue;    // whole dollars, before station fees and track shares
  int32_t paid;       // 1 once the lot was priced
  uint32_t consumer;  // the building that takes the cargo, 0 when none
};

// Prices the lot delivered at the station. Unless estimating it also books the
// delivery: station, city and economy counters, the consumer's stock, the
// lot's end (back to its source at its own pick-up station, else deleted) and
// the station owner's catering bonus. The revenue itself is the caller's to pay.
void CargoLotDeliver(Station* station, uint32_t lotId, CargoDeliveryFigures* out, int estimate);
// Large revenues are damped above 80000, 120000, 180000 and 250000 dollars,
// in that order: a quarter of each excess is taken away.
int32_t CargoRevenueDamped(int32_t revenue);
