/*
 * Makes short sound effects from formulas and codes samples as raw PCM or IMA ADPCM. SoundSynth
 * has SoundKindOf choose a recipe from name and row, fills a buffer of doubles, joins the ends of
 * some loops with Seamless and scales to 16 bits; SoundEncode lays samples out as bytes. The ADPCM
 * encoder and decoder share Step, so the encoder follows exactly the values a decoder will reach,
 * in an AdpcmState that the caller carries from one call to the next.
 */
#include "tools/lib/synth_math.h"
#include "tools/lib/sound_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/lib/art_canvas.h"
#include "tools/lib/byte_out.h"

namespace {

constexpr double kPi = 3.14159265358979;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Matches at the front only, so "clock" does not count as "lock".
bool Starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// A deterministic noise source.
struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, 0 to 16777215, divided by 2^23 and less 1 give values from -1 to just under
    // 1. The low bits are dropped because in such a generator they repeat quickly.
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Mixes the tail of a loop into its head so the end joins the start.
std::vector<double> Seamless(std::vector<double> v, size_t fade) {
  if (v.size() <= 2 * fade) return v;
  const size_t n = v.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    const double t = static_cast<double>(i) / fade;
    // At i = 0 the head is wholly v[n], the sample that followed v[n - 1], which is now the last,
    // so the jump back runs on smoothly. The result is fade samples shorter.
    v[i] = v[i] * t + v[n + i] * (1 - t);
  }
  v.resize(n);
  return v;
}

}  // namespace

// Prefixes are tried before row, so a name starting with "bell" stays a bell even in row 50; the
// row ranges decide only for names that no prefix matches.
SoundKind SoundKindOf(const std::string& name, int row) {
  const std::string n = Lower(name);
  if (Starts(n, "butt") || Starts(n, "swtch") || Starts(n, "tab_") || Starts(n, "lock")) return SoundKind::kClick;
  if (Starts(n, "scro")) return SoundKind::kTick;
  if (Starts(n, "clock")) return SoundKind::kClock;
  if (Starts(n, "page") || Starts(n, "pap") || Starts(n, "book") || Starts(n, "noteb")) return SoundKind::kPage;
  if (Starts(n, "chug")) return SoundKind::kChug;
  if (Starts(n, "whis") || Starts(n, "horse") || Starts(n, "hawk") || Starts(n, "roost") || Starts(n, "geese") ||
      Starts(n, "pigeo"))
    return SoundKind::kWhistle;
  if (Starts(n, "bell") || Starts(n, "chin") || Starts(n, "anncl")) return SoundKind::kBell;
  if (Starts(n, "birds") || Starts(n, "waves") || Starts(n, "swamp") || Starts(n, "river") || Starts(n, "blizz") ||
      Starts(n, "jungl") || Starts(n, "afric") || Starts(n, "cmbk") || Starts(n, "flyby"))
    return SoundKind::kAmbient;
  if (Starts(n, "encra") || Starts(n, "bulld") || Starts(n, "enrob") || Starts(n, "enfir") || Starts(n, "brak") ||
      Starts(n, "brake") || Starts(n, "enbr"))
    return SoundKind::kCrash;
  if (row >= 43 && row <= 71) return SoundKind::kIndustry;
  if (row >= 115) return SoundKind::kIndustry;
  return SoundKind::kChime;
}

// The name counts only through the kind; pitch, tempo and the noise seed come from row, so two
// rows of one kind can sound different.
std::vector<int16_t> SoundSynth(const std::string& name, int row, int rate) {
  const SoundKind kind = SoundKindOf(name, row);
  Noise noise{ArtHash(static_cast<uint32_t>(row), 11)};
  std::vector<double> v;
  auto seconds = [&](double s) { v.assign(static_cast<size_t>(s * rate), 0.0); };
  const double pitch = 1.0 + (row % 7) * 0.08;
  switch (kind) {
    case SoundKind::kClick:
      seconds(0.06);
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        v[i] = synth::Exp(-t * 120) * (0.6 * noise.Next() + 0.5 * synth::Sin(2 * kPi * 1800 * pitch * t));
      }
      break;
    case SoundKind::kTick:
      seconds(0.03);
      for (size_t i = 0; i < v.size(); ++i) v[i] = synth::Exp(-static_cast<double>(i) / rate * 300) * noise.Next() * 0.7;
      break;
    case SoundKind::kClock:
      seconds(1.0);
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = std::fmod(static_cast<double>(i) / rate, 0.5);
        v[i] = synth::Exp(-t * 200) * synth::Sin(2 * kPi * (i < v.size() / 2 ? 2400 : 2000) * t) * 0.7;
      }
      break;
    case SoundKind::kPage:
      seconds(0.35);
      for (size_t i = 0; i < v.size(); ++i) {
        // Here t runs from 0 to 1 over the whole sound, not in seconds, so the half sine starts
        // and ends near zero.
        const double t = static_cast<double>(i) / v.size();
        v[i] = synth::Sin(kPi * t) * noise.Next() * 0.5 * (0.5 + 0.5 * synth::Sin(2 * kPi * 9 * t));
      }
      break;
    case SoundKind::kChug: {
      // Four exhaust beats a loop; later rows run faster.
      const double beat = 0.32 - (row - 19) * 0.04;
      // The extra 0.05 s is what Seamless takes off again, leaving four whole beats; a beat lasts
      // 0.32 s in row 19 and 0.28 s in row 20.
      seconds(beat * 4 + 0.05);
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = std::fmod(static_cast<double>(i) / rate, beat);
        v[i] = synth::Exp(-t * 18) * noise.Next() * 0.8;
      }
      v = Seamless(v, static_cast<size_t>(0.05 * rate));
      break;
    }
    case SoundKind::kWhistle: {
      seconds(0.9);
      const double f = 520 + (row % 9) * 45;
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rises over the first 0.05 s and falls over the last 0.1 s; the 0.9 must match the length
        // set above.
        const double env = std::min(1.0, t * 20) * std::min(1.0, (0.9 - t) * 10);
        v[i] = env * 0.4 * (synth::Sin(2 * kPi * f * t) + 0.5 * synth::Sin(2 * kPi * f * 1.26 * t) + 0.1 * noise.Next());
      }
      break;
    }
    case SoundKind::kBell: {
      seconds(1.2);
      const double f = 660 * pitch;
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        v[i] = synth::Exp(-t * 3) * 0.35 *
               (synth::Sin(2 * kPi * f * t) + 0.6 * synth::Sin(2 * kPi * f * 2.76 * t) + 0.3 * synth::Sin(2 * kPi * f * 5.4 * t));
      }
      break;
    }
    case SoundKind::kAmbient: {
      // Wind or water: noise swelling with a slow cycle; birds add chirps.
      seconds(3.05);
      double lp = 0;
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        lp += (noise.Next() - lp) * (0.05 + 0.02 * (row % 5));
        // One swell takes 3 s and chirps, where the row has them, start 0.75 s apart, so both fit
        // the 3 s left after Seamless.
        double s = lp * (0.6 + 0.4 * synth::Sin(2 * kPi * t / 3.0));
        if (row % 3 == 0) {
          const double c = std::fmod(t, 0.75);
          if (c < 0.12) s += 0.3 * synth::Sin(2 * kPi * (2500 + 3000 * c) * t) * synth::Sin(kPi * c / 0.12);
        }
        v[i] = s * 1.5;
      }
      v = Seamless(v, static_cast<size_t>(0.05 * rate));
      break;
    }
    case SoundKind::kIndustry: {
      // A machine hum with a regular clank, pitched by row.
      seconds(2.05);
      const double f = 60 + (row % 11) * 12;
      const double period = 0.25 + (row % 4) * 0.125;
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double c = std::fmod(t, period);
        v[i] = 0.3 * synth::Sin(2 * kPi * f * t) + 0.1 * synth::Sin(2 * kPi * f * 3 * t) + synth::Exp(-c * 60) * noise.Next() * 0.5;
      }
      v = Seamless(v, static_cast<size_t>(0.05 * rate));
      break;
    }
    case SoundKind::kCrash:
      seconds(0.8);
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        v[i] = synth::Exp(-t * 5) * noise.Next() * 0.9 + synth::Exp(-t * 8) * 0.3 * synth::Sin(2 * kPi * 90 * t);
      }
      break;
    case SoundKind::kChime:
      seconds(0.5);
      for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = t < 0.15 ? 880 * pitch : 1320 * pitch;
        // The decay starts over every 0.15 s, so the second note, a fifth higher, is struck again
        // at 0.30 and 0.45 s.
        v[i] = synth::Exp(-std::fmod(t, 0.15) * 10) * 0.45 * synth::Sin(2 * kPi * f * t);
      }
      break;
  }
  // Layers can add up past 1 (a click can near 0.6 + 0.5), so values are clamped before scaling;
  // 32000 stays below the 16-bit limit.
  std::vector<int16_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, v[i])) * 32000.0));
  return out;
}

std::string SoundEncode(const std::vector<int16_t>& samples, int bits) {
  std::string out;
  for (int16_t s : samples) {
    // 8-bit samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes
    // 255.
    if (bits == 8) PutU8(&out, static_cast<uint32_t>((s >> 8) + 128));
    else PutLE16(&out, static_cast<uint16_t>(s));
  }
  return out;
}

namespace {

const int kStepTable[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                            25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                            88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                            307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                            1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                            3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                            12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Decodes one code, moving the state: the difference from the step's bits.
int Step(AdpcmState* s, int code) {
  // Needs a code of 0-15 and an index of 0-88. From index 0 the step is 7, so code 7 adds 0 + 7 +
  // 3 + 1 = 11 and moves the index to 8, where the step is 16.
  const int step = kStepTable[s->index];
  int diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  if (code & 8) diff = -diff;
  s->value = std::max(-32768, std::min(32767, s->value + diff));
  s->index = std::max(0, std::min(88, s->index + kIndexTable[code]));
  return s->value;
}

}  // namespace

std::string AdpcmEncode(const std::vector<int16_t>& samples, AdpcmState* state) {
  std::string out;
  int pending = -1;
  for (int16_t sample : samples) {
    // The code whose decoding lands nearest the sample.
    int best = 0, bestErr = 1 << 30;
    for (int code = 0; code < 16; ++code) {
      // Each code is tried on a copy; the real state moves only once the best is known. From value
      // 0 and index 0, sample 5 takes code 3, which lands on 4, rather than code 4, which lands on
      // 7.
      AdpcmState trial = *state;
      const int err = std::abs(Step(&trial, code) - sample);
      if (err < bestErr) {
        bestErr = err;
        best = code;
      }
    }
    Step(state, best);
    if (pending < 0) {
      pending = best;
    } else {
      // The earlier sample goes into the high half, the order in which AdpcmDecode reads.
      out.push_back(static_cast<char>(pending << 4 | best));
      pending = -1;
    }
  }
  if (pending >= 0) {
    // An odd count ends with a zero code, which moves the value least.
    out.push_back(static_cast<char>(pending << 4));
    // Moves the state over the padding as a decoder will, so a following call starts from the same
    // values.
    Step(state, 0);
  }
  return out;
}

// Each byte gives two samples, so sound coded from an odd count comes back one sample longer.
std::vector<int16_t> AdpcmDecode(const std::string& codes, AdpcmState* state) {
  std::vector<int16_t> out;
  for (char c : codes) {
    // Without the unsigned cast, bytes from 0x80 up could turn negative and index outside the
    // tables.
    const int b = static_cast<uint8_t>(c);
    out.push_back(static_cast<int16_t>(Step(state, b >> 4)));
    out.push_back(static_cast<int16_t>(Step(state, b & 15)));
  }
  return out;
}
