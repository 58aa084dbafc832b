// The looping ambient sounds of the visible map area.
#pragma once
#include <cstdint>

// State of the ambient-sound recomputation, cleared at start-up.
extern int32_t AmbientSoundWords[6];
