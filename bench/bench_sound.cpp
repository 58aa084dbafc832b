// The mixer with all 16 slots playing: the cost of one second of sound.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/sound/sfx.h"

namespace {

// Points the mixer's global slots at looping voices that share one clip, then times the mixing
// callback called directly, with no audio device, until one second of samples is made.
void BM_MixOneSecondSixteenVoices(benchmark::State& state) {
  std::vector<int16_t> samples(7919);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 2654435761u) >> 17);
  SfxPcm pcm{samples.data(), static_cast<uint32_t>(samples.size()), kSfxSlots};
  std::vector<SfxVoice> voices(kSfxSlots);
  for (int i = 0; i < kSfxSlots; ++i) {
    voices[i].pcm = &pcm;
    voices[i].position = static_cast<uint32_t>(i * 401);
    voices[i].mixVolume = 40 + i * 5;
    voices[i].loop = 1;
    voices[i].inSlot = 1;
    g_SfxSlots[i].store(&voices[i]);
  }
  std::vector<int16_t> out(512);
  for (auto _ : state) {
    // 11025 samples in the device's 512-sample buffers.
    for (int done = 0; done < 11025; done += 512) {
      // The last call is short: 21 full buffers give 10752 samples, so the 22nd asks for 273,
      // passed as 546 bytes.
      const int n = 11025 - done < 512 ? 11025 - done : 512;
      SfxMixCallback(nullptr, reinterpret_cast<uint8_t*>(out.data()), n * 2);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // The slots are global but point into the local vector, so they are emptied before it is
  // destroyed.
  for (auto& slot : g_SfxSlots) slot.store(nullptr);
}
BENCHMARK(BM_MixOneSecondSixteenVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
