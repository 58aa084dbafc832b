// Sound effects mixed into the sound device.
#pragma once
#include <cstdint>

struct SoundDesc;

// While above 0, one-shot sounds are refused (a control that plays its own
// click holds off the sounds of what the click sets off).
extern int32_t SfxQuietCount;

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
