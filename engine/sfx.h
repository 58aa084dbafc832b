// Sound effects mixed into the sound device.
#pragma once
#include <cstdint>

struct SoundDesc;

void SfxOpen();
void SfxClose();
void SfxHousekeep();
// Plays a sound in a free voice; rate is ignored; startTick 0 (or a tick
// already past) means now. The voice handle, -1 when nothing plays.
int32_t SfxPlay(const SoundDesc* desc, int loop, int volume, int rate, uint32_t startTick);
// Changes a playing voice's volume (-1 recomputes the mix).
void SfxSetVolumeByHandle(int32_t handle, int volume);
// Accepted and ignored: a playing voice keeps its rate.
void SfxSetFrequencyByHandle(int32_t handle, int rate);
// Stops a voice and releases it.
void SfxStopByHandle(int32_t handle);
