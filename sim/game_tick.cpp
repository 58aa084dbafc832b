// The world is not stepped until the clock exists.
#include "sim/game_tick.h"

void GameTick() {}
// No pacing state is kept until the frame tick steps the world.
void FrameTickResetPacing() {}
