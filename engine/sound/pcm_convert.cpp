/*
 * Turns raw pack bytes into device samples in two passes: each frame is averaged to one 16-bit
 * value, then the rate is matched by copying, halving or picking samples.
 */
#include "engine/sound/pcm_convert.h"

std::vector<int16_t> PcmToDevice(const uint8_t* bytes, size_t length, int bits, int channels, int rate) {
  std::vector<int16_t> out;
  if (channels < 1) channels = 1;
  const size_t width = bits == 8 ? 1u : 2u;
  const size_t frames = length / (width * static_cast<size_t>(channels));
  std::vector<int16_t> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    int32_t sum = 0;
    for (int c = 0; c < channels; ++c) {
      const uint8_t* p = bytes + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * width;
      // Unsigned 8-bit sound is centred on 128, so byte 192 becomes 64 * 256 = 16384.
      sum += width == 1 ? (static_cast<int32_t>(p[0]) - 128) * 256 : static_cast<int16_t>(p[0] | (p[1] << 8));
    }
    mono[f] = static_cast<int16_t>(sum / channels);
  }
  if (rate <= 0 || rate == kSfxDeviceRate) return mono;
  if (rate == 2 * kSfxDeviceRate) {
    // Halving: each output sample is the mean of a pair.
    out.resize(frames / 2);
    // With an odd number of samples the last one is dropped.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((mono[2 * i] + mono[2 * i + 1]) / 2);
    return out;
  }
  // Any other rate: the nearest earlier source sample, in 16.16 steps.
  const uint64_t step = (static_cast<uint64_t>(rate) << 16) / kSfxDeviceRate;
  const size_t count = step ? static_cast<size_t>((static_cast<uint64_t>(frames) << 16) / step) : 0;
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // At 44100 Hz the step is 4.0, so samples 0, 4, 8 are taken; at rates below the device's,
    // samples repeat.
    size_t at = static_cast<size_t>((static_cast<uint64_t>(i) * step) >> 16);
    out[i] = mono[at < frames ? at : frames - 1];
  }
  return out;
}
