// The frame tick: runs on every idle message.
#pragma once

void GameTick();
// Forgets the real-time pacing of the world step (a new game date).
void FrameTickResetPacing();
