// The sound device is not opened yet: nothing plays and SfxPlay answers -1,
// as it does whenever the device is closed, until the mixer exists.
#include "engine/sfx.h"

void SfxOpen() {}
void SfxClose() {}
void SfxHousekeep() {}
int32_t SfxQuietCount = 0;
int32_t SfxPlay(const SoundDesc*, int, int, int, uint32_t) { return -1; }
void SfxSetVolumeByHandle(int32_t, int) {}
void SfxSetFrequencyByHandle(int32_t, int) {}
void SfxStopByHandle(int32_t) {}
