// A stand-in sound device that tests drive by running its callback, a fake
// CD drive and a fake mixer device.
#include <cstdio>
#include <mutex>

#include "platform/backend/backend_audio.h"
#include "platform/backend/backend_cd.h"
#include "platform/backend/backend_null.h"

namespace {
// NullBackendAudioRun holds this for the whole callback, and BackendAudioClose takes it too. It is
// not recursive, so neither the callback nor a thread inside BackendAudioLock may lock it again or
// close the device.
std::mutex g_AudioLock;
BackendAudioSpec g_Spec{};
bool g_Open = false;
int g_Paused = 1;
bool g_FailOpen = false;

int g_CdTracks = 0;
int g_CdStatus = 1;
// Track index of the last successful play, -1 after a stop or a new disc. NullBackendSetCdStatus
// leaves it alone, so a paused drive still remembers its track.
int g_CdPlayed = -1;
int g_CdOpen = 0;

bool g_MixerPresent = true;
bool g_MixerOpen = false;
int g_MixerCd = 75;
}  // namespace

int BackendAudioOpen(const BackendAudioSpec& spec) {
  if (g_FailOpen || g_Open) return -1;
  g_Spec = spec;
  g_Open = true;
  g_Paused = 1;
  char note[64];
  std::snprintf(note, sizeof note, "audio-open %d/%d/%d", spec.rate, spec.format, spec.channels);
  NullBackendNote(note);
  return 0;
}
void BackendAudioPause(int pause) { g_Paused = pause; }
void BackendAudioLock() { g_AudioLock.lock(); }
void BackendAudioUnlock() { g_AudioLock.unlock(); }
void BackendAudioClose() {
  // Returning before the note keeps a repeated close out of the journal.
  if (!g_Open) return;
  std::lock_guard<std::mutex> hold(g_AudioLock);
  g_Open = false;
  NullBackendNote("audio-close");
}

int NullBackendAudioOpen() { return g_Open && !g_Paused; }
BackendAudioSpec NullBackendAudioSpec() { return g_Spec; }
void NullBackendFailAudioOpen(int fail) { g_FailOpen = fail != 0; }
int NullBackendAudioRun(uint8_t* stream, int length) {
  std::lock_guard<std::mutex> hold(g_AudioLock);
  // The stream is left untouched on this path; otherwise the callback runs on the calling thread,
  // not on one of its own.
  if (!g_Open || g_Paused || !g_Spec.callback) return 0;
  g_Spec.callback(g_Spec.userdata, stream, length);
  return 1;
}

BackendCd* BackendCdOpen(int drive) {
  if (drive < 0 || drive >= BackendCdNumDrives()) return nullptr;
  ++g_CdOpen;
  // The counter's address serves only as a non-null token: every open yields the same handle, and
  // the state behind it is shared.
  return reinterpret_cast<BackendCd*>(&g_CdOpen);
}
void BackendCdClose(BackendCd* cd) {
  if (cd && g_CdOpen > 0) --g_CdOpen;
}
int BackendCdStatus(BackendCd* cd, int* trackCount) {
  const int status = cd ? g_CdStatus : -1;
  // Tracks are reported only for a status above 0, so an empty drive (0) or an error (-1) gives 0.
  if (trackCount) *trackCount = status > 0 ? g_CdTracks : 0;
  return status;
}
int BackendCdPlayTracks(BackendCd* cd, int first, int count) {
  // With 10 tracks, first 8 and count 2 passes (10 is not above 10), while count 3 is refused and
  // leaves the state as it was.
  if (!cd || first < 0 || first + count > g_CdTracks) return -1;
  g_CdPlayed = first;
  g_CdStatus = 2;
  char note[32];
  std::snprintf(note, sizeof note, "cd-play %d", first);
  NullBackendNote(note);
  return 0;
}
int BackendCdStop(BackendCd* cd) {
  if (!cd) return -1;
  g_CdStatus = 1;
  g_CdPlayed = -1;
  NullBackendNote("cd-stop");
  return 0;
}

void NullBackendSetCdDisc(int trackCount) {
  g_CdTracks = trackCount;
  g_CdStatus = 1;
  g_CdPlayed = -1;
}
void NullBackendSetCdStatus(int status) { g_CdStatus = status; }
int NullBackendCdPlaying() { return g_CdStatus == 2 ? g_CdPlayed : -1; }
int NullBackendCdOpenCount() { return g_CdOpen; }

int BackendMixerOpen() {
  if (!g_MixerPresent) return -1;
  g_MixerOpen = true;
  return 0;
}
int BackendMixerReadCd() { return g_MixerOpen ? g_MixerCd : -1; }
int BackendMixerWriteCd(int volume) {
  if (!g_MixerOpen) return -1;
  g_MixerCd = volume;
  return 0;
}
void BackendMixerClose() { g_MixerOpen = false; }

void NullBackendSetMixer(int present, int cdVolume) {
  // This decides later opens only; a mixer that is already open keeps answering until it is
  // closed.
  g_MixerPresent = present != 0;
  g_MixerCd = cdVolume;
}
int NullBackendMixerCd() { return g_MixerCd; }
