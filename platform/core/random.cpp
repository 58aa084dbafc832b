// The game generator and its stateless twin share one linear congruential step.
// The span hi - lo is taken exactly (64-bit), so it never overflows: a span above
// 32767 takes two draws, anything else (a reversed range too) one draw reduced
// modulo the length's magnitude, as a signed remainder of a non-negative draw
// is. A length of 0 (hi = lo - 1, or the whole 32-bit range) gives lo plus the
// raw draw instead of dividing by zero, the same on every peer.
#include "platform/core/random.h"

#include "platform/port/jorv_config.h"

namespace {

uint32_t g_Seed = 7;

uint32_t Step(uint32_t seed) { return seed * 1103515245u + 12345u; }
uint32_t Drawn(uint32_t next) { return (next >> 16) & 0x7FFFu; }

int64_t Span(int lo, int hi) { return static_cast<int64_t>(hi) - lo; }

// The table of a seed: a multiplicative (16807, modulo 2^31 - 1) fill, done
// with Schrage's split so it never overflows, then 310 draws thrown away.
constexpr LibcRandomState LibcSeeded(uint32_t seed) {
  LibcRandomState g{};
  if (seed == 0) seed = 1;
  g.table[0] = seed;
  int32_t word = static_cast<int32_t>(seed);
  for (int i = 1; i < 31; ++i) {
    const int64_t hi = word / 127773, lo = word % 127773;
    int64_t next = 16807 * lo - 2836 * hi;
    if (next < 0) next += 2147483647;
    word = static_cast<int32_t>(next);
    g.table[i] = static_cast<uint32_t>(word);
  }
  g.front = 3;
  g.rear = 0;
  for (int i = 0; i < 310; ++i) {
    g.table[g.front] += g.table[g.rear];
    if (++g.front == 31) g.front = 0;
    if (++g.rear == 31) g.rear = 0;
  }
  return g;
}

}  // namespace

// Unseeded, it runs as seeded with 1, as the C library's does.
LibcRandomState g_LibcRandom = LibcSeeded(1);

void LibcRandomSeed(uint32_t seed) { g_LibcRandom = LibcSeeded(seed); }

int Random(int lo, int hi) {
  int64_t span = Span(lo, hi);
  if (span > 32767) {
    uint32_t a = static_cast<uint32_t>(Random(0, 32767));
    uint32_t b = static_cast<uint32_t>(Random(0, 32767));
    return RandomReduce((a << 15) | b, lo, span + 1);
  }
  if (span == 0) return hi;
  g_Seed = Step(g_Seed);
  return RandomReduce(Drawn(g_Seed), lo, span + 1);
}

void SetRandomSeed(uint32_t seed) { g_Seed = seed; }

uint32_t GetRandomSeed() { return g_Seed; }

int RandomFromSeed(uint32_t seed, int lo, int hi) {
  if (hi < lo && NetGetCommonVersion() > 9004) return lo;
  int64_t span = Span(lo, hi);
  if (span > 32767) {
    uint32_t a = static_cast<uint32_t>(RandomFromSeed(seed, 0, 32767));
    uint32_t b = static_cast<uint32_t>(RandomFromSeed(seed + 7, 0, 32767));
    return RandomReduce((a << 15) | b, lo, span + 1);
  }
  if (span == 0) return hi;
  return RandomReduce(Drawn(Step(seed)), lo, span + 1);
}

uint32_t ProfileSeedOr(uint32_t otherwise) {
  const char* value = nullptr;
  if (!jorv_has_config("seed", &value) || !value || !*value) return otherwise;
  return static_cast<uint32_t>(jorv_get_config_int("seed"));
}
