// The samples live in a list on the main thread; the device thread sees only
// the slots, and through them the voices' position, mix volume and in-slot
// flag. A voice is fully prepared before its pointer is published into a slot
// (release), and the mixer hands a finished one-shot back the same way.
#include "engine/sound/sfx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sound/pcm_convert.h"
#include "engine/sound/sound_clock.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_audio.h"
#include "platform/core/engine_settings.h"
#include "platform/core/pack.h"
#include "platform/port/jorv_config.h"

int32_t SfxQuietCount = 0;
// SfxPlay fills empty slots, the mixer empties the slot of a one-shot that ended, and VoiceStop
// empties one under the audio lock.
std::atomic<SfxVoice*> g_SfxSlots[kSfxSlots];
SfxSample* g_SfxSamples = nullptr;

namespace {

bool g_AudioOpen = false;
bool g_WarnedOpen = false;
// Starts at 1 because SfxFindVoice refuses handles of 0 and below.
uint32_t g_NextHandle = 1;
uint32_t g_LastHousekeep = 0;
uint32_t g_DeviceEpoch = 0;

int EffectsVolume() {
  return g_EngineSettings ? static_cast<int32_t>(g_EngineSettings->word[kEngineSettingSfxVolume]) : 50;
}

// Brings two percentages to the scale 0..128, where 128 leaves a sample unchanged: a voice at 50
// with effects at 50 gets 32.
void ComputeMixVolume(SfxVoice* v) {
  const float mix = static_cast<float>(v->volume) / 100.0f * 128.0f * static_cast<float>(EffectsVolume()) / 100.0f;
  int32_t m = static_cast<int32_t>(mix);
  if (m < 0) m = 0;
  if (m > 128) m = 128;
  v->mixVolume.store(m, std::memory_order_relaxed);
}

uint32_t SampleId(const char* name) {
  const uint32_t first = PackHashName(name);
  return PackHasItem(first) ? first : PackHashNameAlt(name);
}

// A sample is filed under whichever of the two ids SampleId chose, so both are looked for.
SfxSample* FindSample(const SoundDesc* desc) {
  const uint32_t first = PackHashName(desc->name);
  for (SfxSample* s = g_SfxSamples; s; s = s->next)
    if (s->id == first) return s;
  const uint32_t second = PackHashNameAlt(desc->name);
  for (SfxSample* s = g_SfxSamples; s; s = s->next)
    if (s->id == second) return s;
  return nullptr;
}

uint32_t DurationMs(const SfxVoice* v) {
  // The 64-bit product keeps long sounds from overflowing; 22050 samples give 2000 ms.
  return v->pcm ? static_cast<uint32_t>(static_cast<uint64_t>(v->pcm->count) * 1000 / kSfxDeviceRate) : 0;
}

// Reads the item behind silence for a delayed start and converts it.
SfxPcm* LoadPcm(SfxSample* sample, uint32_t delayMs) {
  const SoundDesc& d = sample->desc;
  const uint32_t length = PackItemSize(sample->id);
  const uint32_t bytesPerSample = d.bits == 8 ? 1 : 2;
  // Silence is counted in source bytes, before conversion: 100 ms of 16-bit mono at 22050 Hz is
  // 4410 bytes. The next step makes it even, so 16-bit samples behind it stay aligned.
  uint32_t silence = static_cast<uint32_t>(static_cast<uint64_t>(d.channels) * d.rate * bytesPerSample * delayMs / 1000);
  silence &= ~1u;
  std::vector<uint8_t> raw(static_cast<size_t>(silence) + length);
  // The silent level is 128 for unsigned 8-bit sound and 0 for signed 16-bit.
  std::memset(raw.data(), d.bits == 8 ? 128 : 0, silence);
  PackSeekItem(sample->id);
  if (length) PackRead(raw.data() + silence, length);
  sample->pcmLength = length;
  std::vector<int16_t> pcm = PcmToDevice(raw.data(), raw.size(), d.bits, d.channels, d.rate);
  SfxPcm* out = static_cast<SfxPcm*>(std::calloc(1, sizeof(SfxPcm)));
  out->count = static_cast<uint32_t>(pcm.size());
  // One spare sample keeps the request above zero bytes when the sound is empty.
  out->samples = static_cast<int16_t*>(std::malloc(pcm.size() * sizeof(int16_t) + sizeof(int16_t)));
  if (!pcm.empty()) std::memcpy(out->samples, pcm.data(), pcm.size() * sizeof(int16_t));
  out->shares = 1;
  return out;
}

// The new voice goes to the head of the list, so its next is the former head, whose samples
// VoiceCreate may share.
SfxVoice* NewVoice(SfxSample* sample, bool padded) {
  SfxVoice* v = new SfxVoice{};
  v->padded = padded ? 1 : 0;
  v->owner = sample;
  v->next = sample->voices;
  if (sample->voices) sample->voices->prev = v;
  sample->voices = v;
  return v;
}

// Tries the cheapest way first: reuse an idle voice, then share the neighbour's samples, then load
// from the pack. startTick must be 0 or later than now, as SfxPlay arranges, or the delay would
// wrap around.
SfxVoice* VoiceCreate(const SoundDesc* desc, uint32_t startTick, uint32_t now) {
  SfxSample* sample = FindSample(desc);
  if (!sample) {
    sample = new SfxSample{};
    sample->id = SampleId(desc->name);
    sample->desc = *desc;
    sample->next = g_SfxSamples;
    if (g_SfxSamples) g_SfxSamples->prev = sample;
    g_SfxSamples = sample;
  }
  if (startTick == 0) {
    for (SfxVoice* v = sample->voices; v; v = v->next) {
      // The acquire pairs with the mixer's release, so the mixer is done with the voice before its
      // fields are rewritten. A padded voice is passed over because its buffer begins with an old
      // delay.
      if (!v->inSlot.load(std::memory_order_acquire) && !v->padded) {
        // A fresh handle makes the old one unknown, so a caller still holding it cannot change the
        // new play.
        v->handle = g_NextHandle++;
        return v;
      }
    }
  }
  SfxVoice* v = NewVoice(sample, startTick != 0);
  if (startTick == 0 && v->next && !v->next->padded && v->next->pcm) {
    v->pcm = v->next->pcm;
    ++v->pcm->shares;
  } else {
    v->pcm = LoadPcm(sample, startTick ? startTick - now : 0);
  }
  v->handle = g_NextHandle++;
  return v;
}

// Does nothing while the voice is in a slot, where the mixer may read it. Releasing the last voice
// of a sample deletes the sample too, so callers that walk the list must note beforehand whether a
// voice is the last.
void VoiceRelease(SfxVoice* v) {
  if (v->inSlot.load(std::memory_order_acquire)) return;
  if (v->pcm && --v->pcm->shares == 0) {
    std::free(v->pcm->samples);
    std::free(v->pcm);
  }
  SfxSample* s = v->owner;
  if (v->prev) v->prev->next = v->next; else s->voices = v->next;
  if (v->next) v->next->prev = v->prev;
  delete v;
  if (!s->voices) {
    if (s->prev) s->prev->next = s->next; else g_SfxSamples = s->next;
    if (s->next) s->next->prev = s->prev;
    delete s;
  }
}

void VoiceStop(SfxVoice* v) {
  if (v->inSlot.load(std::memory_order_acquire)) {
    BackendAudioLock();
    // The voice may have ended between the check and the lock; the search then finds no slot and
    // clearing the flag again changes nothing.
    for (int i = 0; i < kSfxSlots; ++i) {
      if (g_SfxSlots[i].load(std::memory_order_relaxed) == v) {
        g_SfxSlots[i].store(nullptr, std::memory_order_relaxed);
        break;
      }
    }
    v->inSlot.store(0, std::memory_order_release);
    BackendAudioUnlock();
  }
  VoiceRelease(v);
}

void StopEverything() {
  while (g_SfxSamples) {
    SfxSample* s = g_SfxSamples;
    while (s->voices) {
      SfxVoice* v = s->voices;
      const bool last = !v->next;
      VoiceStop(v);
      if (last) break;  // the sample went with its last voice
    }
  }
}

// Mixes one voice into acc; false when a one-shot ended.
bool MixVoice(SfxVoice* v, int32_t* acc, int n) {
  const int16_t* pcm = v->pcm->samples;
  const uint32_t count = v->pcm->count;
  const int32_t mix = v->mixVolume.load(std::memory_order_relaxed);
  uint32_t pos = v->position.load(std::memory_order_relaxed);
  int i = 0;
  while (i < n) {
    if (pos >= count) {
      // An empty looping sound has to end here, since runs of length 0 would never fill the block.
      if (!v->loop || count == 0) {
        v->position.store(pos, std::memory_order_relaxed);
        return false;
      }
      pos = 0;
    }
    uint32_t run = count - pos;
    if (run > static_cast<uint32_t>(n - i)) run = static_cast<uint32_t>(n - i);
    const int16_t* src = pcm + pos;
    int32_t* dst = acc + i;
    for (uint32_t k = 0; k < run; ++k) dst[k] += src[k] * mix / 128;
    i += static_cast<int>(run);
    pos += run;
  }
  // A one-shot that ends exactly with the block gives its slot back now instead of one block
  // later.
  if (pos >= count && !v->loop) {
    v->position.store(pos, std::memory_order_relaxed);
    return false;
  }
  if (pos >= count) pos = 0;
  v->position.store(pos, std::memory_order_relaxed);
  return true;
}

}  // namespace

int SfxIsOpen() { return g_AudioOpen ? 1 : 0; }
uint32_t SfxDeviceEpoch() { return g_DeviceEpoch; }

void SfxOpen() {
  if (g_AudioOpen || EffectsVolume() == 0) return;
  g_SfxSamples = nullptr;
  // Cleared before the device opens, so the first callback finds no old pointers.
  for (auto& slot : g_SfxSlots) slot.store(nullptr, std::memory_order_relaxed);
  if (jorv_get_config_bool("nosound")) return;
  // The rate and format are those PcmToDevice produces, so the mixer only has to scale and add.
  BackendAudioSpec spec{kSfxDeviceRate, kBackendAudioS16Sys, 1, 512, SfxMixCallback, nullptr};
  if (BackendAudioOpen(spec) != 0) {
    if (!g_WarnedOpen) std::fprintf(stderr, "Warning: Unable to open audio: %s\n", BackendGetError());
    g_WarnedOpen = true;
    return;
  }
  g_AudioOpen = true;
  ++g_DeviceEpoch;
  BackendAudioPause(0);
}

void SfxClose() {
  // Voices go first, because VoiceStop still uses the audio lock.
  StopEverything();
  if (g_AudioOpen) {
    BackendAudioClose();
    ++g_DeviceEpoch;
  }
  g_AudioOpen = false;
  g_LastHousekeep = 0;  // the next device keeps house from its own start
}

int32_t SfxPlay(const SoundDesc* desc, int loop, int volume, int, uint32_t startTick) {
  // The blank rows name no item: nothing to play rather than a missing-item stop.
  if (!g_AudioOpen || !desc || desc->name[0] == ' ' || desc->name[0] == 0) return -1;
  if (SfxQuietCount > 0 && !loop) return -1;
  const uint32_t now = SoundNow();
  // 0 tells VoiceCreate to play at once, without padding.
  if (startTick <= now) startTick = 0;
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  SfxVoice* v = VoiceCreate(desc, startTick, now);
  v->position.store(0, std::memory_order_relaxed);
  v->loop = loop ? 1 : 0;
  v->volume = static_cast<uint8_t>(volume);
  // The duration includes any leading silence, so a delayed voice is not taken for finished too
  // early.
  v->endTick = now + DurationMs(v);
  ComputeMixVolume(v);
  for (int i = 0; i < kSfxSlots; ++i) {
    if (g_SfxSlots[i].load(std::memory_order_acquire) == nullptr) {
      // The flag is set before the pointer is published. Set afterwards, it could overwrite the
      // mixer's 0 for a very short sound, and the voice would seem to be in a slot for good.
      v->inSlot.store(1, std::memory_order_relaxed);
      // This release makes all the fields set above visible to the mixer's acquire of the slot.
      g_SfxSlots[i].store(v, std::memory_order_release);
      break;
    }
  }
  return static_cast<int32_t>(v->handle);
}

SfxVoice* SfxFindVoice(int32_t handle) {
  if (handle <= 0) return nullptr;
  for (SfxSample* s = g_SfxSamples; s; s = s->next)
    for (SfxVoice* v = s->voices; v; v = v->next)
      if (v->handle == static_cast<uint32_t>(handle)) return v;
  return nullptr;
}

void SfxSetVolumeByHandle(int32_t handle, int volume) {
  SfxVoice* v = SfxFindVoice(handle);
  if (!v) return;
  if (volume >= 0) v->volume = static_cast<uint8_t>(volume > 100 ? 100 : volume);
  ComputeMixVolume(v);
}

void SfxSetFrequencyByHandle(int32_t, int) {}

void SfxStopByHandle(int32_t handle) {
  if (SfxVoice* v = SfxFindVoice(handle)) VoiceStop(v);
}

void SfxStopByName(const SoundDesc* desc) {
  if (!desc) return;
  SfxSample* s = FindSample(desc);
  while (s && s->voices) {
    // Noted before the stop, since stopping the last voice deletes the sample that s points to.
    const bool last = !s->voices->next;
    VoiceStop(s->voices);
    if (last) break;
  }
}

void SfxSetMasterVolume(int volume) {
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  if (!g_EngineSettings) InitSettings();
  // Stored before the open, because SfxOpen reads this word and stays closed at 0.
  g_EngineSettings->word[kEngineSettingSfxVolume] = static_cast<uint32_t>(volume);
  if (volume == 0) SfxClose(); else SfxOpen();
  for (SfxSample* s = g_SfxSamples; s; s = s->next)
    for (SfxVoice* v = s->voices; v; v = v->next) ComputeMixVolume(v);
}

void SfxHousekeep() {
  const uint32_t now = SoundNow();
  // The unsigned difference stays right when the tick counter wraps.
  if (now - g_LastHousekeep < 500) return;
  g_LastHousekeep = now;
  for (SfxSample* s = g_SfxSamples; s;) {
    // Read ahead, because releasing the last voice deletes s.
    SfxSample* nextSample = s->next;
    bool keptIdle = false;
    for (SfxVoice* v = s->voices; v;) {
      SfxVoice* next = v->next;
      // The signed difference also holds across a wrap: now = 5 and endTick = 0xFFFFFFFB give 10,
      // so the voice is over.
      const bool idle = !v->inSlot.load(std::memory_order_acquire) && !v->loop &&
                        static_cast<int32_t>(now - v->endTick) >= 0;
      if (idle && !v->padded && !keptIdle) {
        keptIdle = true;  // one idle voice stays for the next play of the sound
      } else if (idle) {
        const bool last = s->voices == v && !v->next;
        VoiceRelease(v);
        if (last) break;
      }
      v = next;
    }
    s = nextSample;
  }
}

void SfxMixCallback(void*, uint8_t* stream, int length) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int remaining = length / 2;
  // Sums are kept in 32 bits and clipped once at the end: 16 voices at full level reach 524288,
  // far beyond 16 bits.
  int32_t acc[512];
  while (remaining > 0) {
    const int n = remaining < 512 ? remaining : 512;
    std::memset(acc, 0, sizeof(int32_t) * static_cast<size_t>(n));
    for (auto& slot : g_SfxSlots) {
      SfxVoice* v = slot.load(std::memory_order_acquire);
      if (!v) continue;
      if (!MixVoice(v, acc, n)) {
        // The slot is emptied before the flag is cleared. Once the main thread sees the flag at 0
        // it may delete or reuse the voice, so the mixer must not touch it after that store.
        slot.store(nullptr, std::memory_order_relaxed);
        v->inSlot.store(0, std::memory_order_release);
      }
    }
    for (int i = 0; i < n; ++i) {
      const int32_t s = acc[i];
      // A sum of 40000 is held at 32767; a plain cast would wrap it to -25536.
      out[i] = static_cast<int16_t>(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
    }
    out += n;
    remaining -= n;
  }
}
