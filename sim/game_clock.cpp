#include "sim/game_clock.h"

// Nothing to update until buildings produce and stations count supply.
void WeeklyPass() {}
