// The game generator and its stateless twin share one linear congruential step.
// The span hi - lo is taken exactly (64-bit), so it never overflows: a span above
// 32767 takes two draws, anything else (a reversed range too) one draw reduced
// modulo the length's magnitude, as a signed remainder of a non-negative draw
// is. A length of 0 (hi = lo - 1, or the whole 32-bit range) gives lo plus the
// raw draw instead of dividing by zero, the same on every peer.
#include "platform/core/random.h"

#include <cstdlib>

namespace {

uint32_t g_Seed = 7;

uint32_t Step(uint32_t seed) { return seed * 1103515245u + 12345u; }
uint32_t Drawn(uint32_t next) { return (next >> 16) & 0x7FFFu; }

// lo + (v mod |length|), wrapping in unsigned arithmetic; length 0 keeps v whole.
int FromRange(uint32_t v, int lo, int64_t length) {
  // Both fit 32 bits: the narrower division gives the same remainder, faster.
  const uint32_t mag = static_cast<uint32_t>(static_cast<uint64_t>(length < 0 ? -length : length) & 0xFFFFFFFFu);
  uint32_t r = mag ? v % mag : v;
  return static_cast<int>(static_cast<uint32_t>(lo) + r);
}

int64_t Span(int lo, int hi) { return static_cast<int64_t>(hi) - lo; }

}  // namespace

int Random(int lo, int hi) {
  int64_t span = Span(lo, hi);
  if (span > 32767) {
    uint32_t a = static_cast<uint32_t>(Random(0, 32767));
    uint32_t b = static_cast<uint32_t>(Random(0, 32767));
    return FromRange((a << 15) | b, lo, span + 1);
  }
  if (span == 0) return hi;
  g_Seed = Step(g_Seed);
  return FromRange(Drawn(g_Seed), lo, span + 1);
}

void SetRandomSeed(uint32_t seed) { g_Seed = seed; }

uint32_t GetRandomSeed() { return g_Seed; }

int RandomFromSeed(uint32_t seed, int lo, int hi) {
  if (hi < lo && NetGetCommonVersion() > 9004) return lo;
  int64_t span = Span(lo, hi);
  if (span > 32767) {
    uint32_t a = static_cast<uint32_t>(RandomFromSeed(seed, 0, 32767));
    uint32_t b = static_cast<uint32_t>(RandomFromSeed(seed + 7, 0, 32767));
    return FromRange((a << 15) | b, lo, span + 1);
  }
  if (span == 0) return hi;
  return FromRange(Drawn(Step(seed)), lo, span + 1);
}

int RandomRangeLibc(int lo, int hi) {
  if (hi <= lo) return lo;
  int64_t span = Span(lo, hi);
  return FromRange(static_cast<uint32_t>(random()), lo, span + 1);
}
