// No ambient or train sounds are computed yet: the updates do nothing and the
// state keeps its values, all 0 unless set, until the map sounds exist.
#include "render/ambient_sounds.h"

int32_t g_AmbientSoundWords[6];
AmbientSoundStateData AmbientSoundState;

void UpdateAmbientSounds(int, int) {}
void UpdateTrainSounds(int, int) {}
