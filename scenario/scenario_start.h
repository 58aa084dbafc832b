// Starting a scenario on a loaded map.
#pragma once
#include <cstdint>

// Set while a scenario start is loading; the frame tick then only repaints.
extern int32_t g_ScenarioStartLoading;
