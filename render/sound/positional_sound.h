// Loudness of sounds made on the map, by where the main view looks: the
// farther out the view is zoomed, the farther one hears, but the quieter.
#pragma once
#include <cstdint>

// Hearing range in tiles (10 << (7 - zoom)) and the loudest volume of a zoom;
// zooms outside 3..7 count as 2.
void ZoomHearing(int32_t zoom, int32_t* range, int32_t* maxVolume);
// The main view's centre tile, hearing range and loudest volume; false when
// there is no main view.
bool ViewCentreTile(int32_t* x, int32_t* y, int32_t* range, int32_t* maxVolume);
// trunc(maxVolume * (1 - d / range)) for the distance d from (cx, cy) to
// (x, y); negative beyond the range.
int32_t SoundVolumeFrom(int32_t cx, int32_t cy, int32_t range, int32_t maxVolume, int32_t x, int32_t y);
// The volume of a sound at cell (x, y) for the main view; -1 without one.
int32_t GetSoundVolumeAt(int32_t x, int32_t y);
