// The sound device, CD audio and the OSS mixer's CD channel.
#include <SDL/SDL.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <linux/soundcard.h>
#include <unistd.h>

#include "platform/backend/backend_audio.h"

int BackendAudioOpen(const BackendAudioSpec& spec) {
  SDL_AudioSpec want{};
  want.freq = spec.rate;
  switch (spec.format) {
    case kBackendAudioS16Msb: want.format = AUDIO_S16MSB; break;
    case kBackendAudioU8: want.format = AUDIO_U8; break;
    // Any format other than the two above is taken as 16-bit in the machine's own byte order.
    default: want.format = AUDIO_S16SYS; break;
  }
  want.channels = static_cast<Uint8>(spec.channels);
  want.samples = static_cast<Uint16>(spec.samples);
  want.callback = spec.callback;
  want.userdata = spec.userdata;
  // Given no record for the obtained format, SDL converts to what was asked for.
  return SDL_OpenAudio(&want, nullptr) < 0 ? -1 : 0;
}
void BackendAudioPause(int pause) { SDL_PauseAudio(pause); }
void BackendAudioLock() { SDL_LockAudio(); }
void BackendAudioUnlock() { SDL_UnlockAudio(); }
void BackendAudioClose() { SDL_CloseAudio(); }

struct BackendCd {
  SDL_CD* cd;
};

BackendCd* BackendCdOpen(int drive) {
  SDL_CD* cd = SDL_CDOpen(drive);
  return cd ? new BackendCd{cd} : nullptr;
}
void BackendCdClose(BackendCd* cd) {
  if (!cd) return;
  SDL_CDClose(cd->cd);
  delete cd;
}
int BackendCdStatus(BackendCd* cd, int* trackCount) {
  const int status = cd ? SDL_CDStatus(cd->cd) : -1;
  // SDL reports 0 for an empty tray and a negative value for an error, so the track count is read
  // only when a disc is in.
  if (trackCount) *trackCount = status > 0 ? cd->cd->numtracks : 0;
  return status;
}
int BackendCdPlayTracks(BackendCd* cd, int first, int count) {
  // Tracks count from 0, and the two zero frame values mean whole tracks. SDL needs a
  // BackendCdStatus call first, since that fills in the track list.
  return cd && SDL_CDPlayTracks(cd->cd, first, 0, count, 0) == 0 ? 0 : -1;
}
int BackendCdStop(BackendCd* cd) { return cd && SDL_CDStop(cd->cd) == 0 ? 0 : -1; }

namespace {
int g_Mixer = -1;
}

int BackendMixerOpen() {
  if (g_Mixer < 0) g_Mixer = open("/dev/mixer", O_RDWR);
  return g_Mixer < 0 ? -1 : 0;
}
int BackendMixerReadCd() {
  int value = 0;
  if (g_Mixer < 0 || ioctl(g_Mixer, SOUND_MIXER_READ_CD, &value) < 0) return -1;
  // OSS packs the left level in the low byte and the right in the next; only the left is given
  // back.
  return value & 0xFF;
}
int BackendMixerWriteCd(int volume) {
  // Both channels get the same level: 50 becomes 50 * 256 + 50 = 12850, which is 50 in each byte.
  int value = volume * 256 + volume;
  return g_Mixer >= 0 && ioctl(g_Mixer, SOUND_MIXER_WRITE_CD, &value) >= 0 ? 0 : -1;
}
void BackendMixerClose() {
  if (g_Mixer >= 0) close(g_Mixer);
  // Marks it closed, so a later close does nothing and a later open starts afresh.
  g_Mixer = -1;
}
