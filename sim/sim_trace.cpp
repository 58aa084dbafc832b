/*
 * Defines the global trace callback, which starts out unset.
 */
#include "sim/sim_trace.h"

SimTraceFn g_SimTrace = nullptr;
