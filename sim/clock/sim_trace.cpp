/*
 * Defines the single observer pointer; while it is null, SimTrace does nothing.
 */
#include "sim/clock/sim_trace.h"

SimTraceFn g_SimTrace = nullptr;
