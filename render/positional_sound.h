// Loudness of sounds made on the map, by where the main view looks.
#pragma once
#include <cstdint>

// Volume for a sound at the cell: the main view's zoom volume fading with the
// distance from its centre cell; negative beyond hearing.
int32_t GetSoundVolumeAt(int32_t x, int32_t y);
