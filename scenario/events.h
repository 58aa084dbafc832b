// Firing the scenario events.
#pragma once
#include <cstdint>

// The text the win/lose window shows, set by the end-of-scenario effects
// (malloc'd, or null); the scenario end frees it.
extern char* g_ScenarioEndText;

// Fires every event of the trigger type in pool order.
void EventsFire(int32_t triggerType);
