// The sound device, CD audio and the OSS mixer's CD channel through the
// backend. The device calls its callback on its own thread; the lock keeps
// the callback out while the main thread changes what it reads.
#pragma once
#include <cstdint>

enum BackendAudioFormat : int {
  kBackendAudioS16Sys = 0,  // signed 16-bit, the host's byte order
  kBackendAudioS16Msb = 1,  // signed 16-bit big-endian
  kBackendAudioU8 = 2,      // unsigned 8-bit
};

using BackendAudioCallback = void (*)(void* userdata, uint8_t* stream, int length);

struct BackendAudioSpec {
  int rate;
  int format;  // BackendAudioFormat
  int channels;
  int samples;  // per buffer
  BackendAudioCallback callback;
  void* userdata;
};

// Opens the device paused; 0, or -1 with BackendGetError telling why.
int BackendAudioOpen(const BackendAudioSpec& spec);
void BackendAudioPause(int pause);
void BackendAudioLock();
void BackendAudioUnlock();
void BackendAudioClose();

// CD audio. Status as SDL counts it: -1 error, 0 no disc, 1 stopped,
// 2 playing, 3 paused.
struct BackendCd;
BackendCd* BackendCdOpen(int drive);
void BackendCdClose(BackendCd* cd);
int BackendCdStatus(BackendCd* cd, int* trackCount);
// Plays count tracks from track index first (0-based); 0 or -1.
int BackendCdPlayTracks(BackendCd* cd, int first, int count);
int BackendCdStop(BackendCd* cd);

// The CD channel of the mixer device: open read-write, volumes 0..100 (the
// left side read, both sides written). Reads answer -1 when they fail.
int BackendMixerOpen();
int BackendMixerReadCd();
int BackendMixerWriteCd(int volume);
void BackendMixerClose();
