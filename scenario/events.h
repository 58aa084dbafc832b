// Firing the scenario events.
#pragma once
#include <cstdint>

// Fires every event of the trigger type in pool order.
void EventsFire(int32_t triggerType);
