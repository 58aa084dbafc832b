// Least form: no world to step yet.
#include "sim/game_tick.h"

void GameTick() {}
