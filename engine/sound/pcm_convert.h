// Pack sounds in their source form (8-bit unsigned or 16-bit signed
// little-endian, mono, any rate) made into the mixer's form: 16-bit signed
// host-order samples, mono, 11025 Hz.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSfxDeviceRate = 11025;

// bytes: the source bytes (a trailing odd byte of a 16-bit source is
// dropped); channels above 1 are averaged to one.
std::vector<int16_t> PcmToDevice(const uint8_t* bytes, size_t length, int bits, int channels, int rate);
