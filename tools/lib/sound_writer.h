// Synthesised sound effects (".raw" pack items: mono PCM, 16-bit signed
// little-endian at 11025 Hz or 8-bit unsigned, as the sound table row says)
// and the IMA ADPCM encoder of the movies' sound.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The kind of sound a table row gets, from its name.
enum class SoundKind { kClick, kTick, kClock, kAmbient, kPage, kChug, kWhistle, kBell, kIndustry, kChime, kCrash };
SoundKind SoundKindOf(const std::string& name, int row);

// Samples (-32768..32767) of a row's sound at the given rate; loops (ambient,
// chug, industry) end where they begin, so they repeat without a click.
std::vector<int16_t> SoundSynth(const std::string& name, int row, int rate);

// The item bytes: 16-bit signed little-endian, or 8-bit unsigned.
std::string SoundEncode(const std::vector<int16_t>& samples, int bits);

// IMA ADPCM: state {value, step index}; codes two a byte, high nibble first.
struct AdpcmState {
  int value = 0;
  int index = 0;
};
std::string AdpcmEncode(const std::vector<int16_t>& samples, AdpcmState* state);
std::vector<int16_t> AdpcmDecode(const std::string& codes, AdpcmState* state);
