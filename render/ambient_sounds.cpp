#include "render/ambient_sounds.h"

int32_t g_AmbientSoundWords[6];

// No ambient sounds play until the renderer places them.
void UpdateAmbientSounds(int, int) {}
