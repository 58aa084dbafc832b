// The game generator and its stateless twin share one linear congruential step.
// Ranges are taken in unsigned 32-bit arithmetic: hi - lo never overflows, and a
// range whose length wraps to 0 (hi = lo - 1, or the whole 32-bit range) gives
// lo plus the raw draw instead of dividing by zero, the same on every peer.
#include "platform/random.h"

#include <cstdlib>

#include "net/net_version.h"

namespace {

uint32_t g_Seed = 7;

uint32_t Step(uint32_t seed) { return seed * 1103515245u + 12345u; }
uint32_t Drawn(uint32_t next) { return (next >> 16) & 0x7FFFu; }

int FromRange(uint32_t v, int lo, uint32_t length) {
  uint32_t r = length ? v % length : v;
  return static_cast<int>(static_cast<uint32_t>(lo) + r);
}

}  // namespace

int Random(int lo, int hi) {
  uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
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
  uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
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
  uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  return FromRange(static_cast<uint32_t>(random()), lo, span + 1);
}
