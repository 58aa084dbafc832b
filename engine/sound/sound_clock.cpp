/*
 * Starts the replaceable clock on the backend's ticks and delay, and restores them.
 */
#include "engine/sound/sound_clock.h"

#include "platform/backend/backend.h"

SoundClock g_SoundClock = {BackendGetTicks, BackendDelay};

void SoundClockReset() { g_SoundClock = {BackendGetTicks, BackendDelay}; }
