#include "render/ambient_sounds.h"

int32_t AmbientSoundWords[6];
