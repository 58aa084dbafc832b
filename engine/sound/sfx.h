// Sound effects: the samples of the sound table's rows, the voices that play
// them and the 16-slot software mixer that the sound device's thread calls.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/sound/sound_desc.h"

constexpr int kSfxSlots = 16;

// Decoded samples in the device's form, shared by the voices of one sound.
struct SfxPcm {
  int16_t* samples;
  uint32_t count;
  uint8_t shares;
};

struct SfxSample;

// One playing or idle instance of a sound. What the mixer thread reads
// (position, mix volume, in-slot flag) is atomic; the rest is set before the
// voice enters a slot.
struct SfxVoice {
  uint32_t handle;
  SfxPcm* pcm;
  std::atomic<uint32_t> position;
  std::atomic<int32_t> mixVolume;  // 0..128
  uint8_t volume;                  // 0..100
  uint8_t loop;
  std::atomic<uint8_t> inSlot;
  uint8_t padded;   // has its own buffer that starts with silence
  uint32_t endTick; // when a one-shot is over (for the housekeeping)
  SfxVoice* prev;
  SfxVoice* next;
  SfxSample* owner;
};

struct SfxSample {
  uint32_t id;         // pack item id of the name
  uint32_t pcmLength;  // bytes of the pack item
  SoundDesc desc;
  SfxVoice* voices;
  SfxSample* prev;
  SfxSample* next;
};

// While above 0, one-shot sounds are refused; screen builders raise it while
// they fill lists and dialogs.
extern int32_t SfxQuietCount;
// The mixer's slots; null is free.
extern std::atomic<SfxVoice*> g_SfxSlots[kSfxSlots];
extern SfxSample* g_SfxSamples;

// Starts the device when it is closed and the effects volume is not 0
// ("nosound" keeps it closed); a failure is told once a run.
void SfxOpen();
// Stops and releases every voice, then closes the device.
void SfxClose();
// 1 while the effects device is open.
int SfxIsOpen();
// Counts the device's openings and closings. Every voice is released when the
// device closes, so a handle kept from before a change of this count is gone:
// who keeps looping sounds by handle starts them again.
uint32_t SfxDeviceEpoch();
// Releases, at most every 500 ms, one-shot voices that finished playing and
// left their slot, so that finished sounds do not hold their samples.
void SfxHousekeep();
// Plays a sound; rate is ignored; startTick 0 (or a tick already past) means
// now, a later tick pads the voice with silence. The voice handle (also when
// all 16 slots are taken and the voice is not heard), -1 when nothing plays.
int32_t SfxPlay(const SoundDesc* desc, int loop, int volume, int rate, uint32_t startTick);
// Changes a voice's volume (0..100; -1 keeps it and recomputes the mix).
void SfxSetVolumeByHandle(int32_t handle, int volume);
// Accepted and ignored: a playing voice keeps its rate.
void SfxSetFrequencyByHandle(int32_t handle, int rate);
// Stops a voice and releases it; an unknown handle is ignored.
void SfxStopByHandle(int32_t handle);
// Stops every voice of the sound.
void SfxStopByName(const SoundDesc* desc);
// Sets the effects volume (0 closes the device, else opens it) and
// recomputes every voice's mix volume.
void SfxSetMasterVolume(int volume);
// The device callback: mixes the slots into length bytes of 16-bit samples.
void SfxMixCallback(void* userdata, uint8_t* stream, int length);

// The voice with the handle, null when none.
SfxVoice* SfxFindVoice(int32_t handle);
