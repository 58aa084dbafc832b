/*
 * Defines the shared loading flag, which is zero at program start.
 */
#include "scenario/scenario_start.h"

int32_t g_ScenarioStartLoading = 0;
