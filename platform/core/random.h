// Random numbers. `Random` is the game generator: every peer of a network game
// starts it from the same seed and draws in the same order, so the simulation
// draws from nothing else. `RandomRangeLibc` may differ between computers.
#pragma once
#include <cstdint>
#include <cstdlib>

int Random(int lo, int hi);
void SetRandomSeed(uint32_t seed);
uint32_t GetRandomSeed();
int RandomFromSeed(uint32_t seed, int lo, int hi);

// lo + (v mod |length|), wrapping in unsigned arithmetic; length 0 keeps v whole.
inline int RandomReduce(uint32_t v, int lo, int64_t length) {
  // Both fit 32 bits: the narrower division gives the same remainder, faster.
  const uint32_t mag = static_cast<uint32_t>(static_cast<uint64_t>(length < 0 ? -length : length) & 0xFFFFFFFFu);
  uint32_t r = mag ? v % mag : v;
  return static_cast<int>(static_cast<uint32_t>(lo) + r);
}

// The machine-local generator: the C library's default additive-feedback
// generator (degree 31, separation 3) and its seeding, as our own. It gives
// the numbers random() and srandom() give, without the lock the C library
// takes on every call; smoke puffs draw four of them each.
struct LibcRandomState {
  uint32_t table[31];
  int32_t front, rear;  // the two taps, three apart
};
extern LibcRandomState g_LibcRandom;

// As srandom(seed); 0 seeds as 1.
void LibcRandomSeed(uint32_t seed);

// The player's profile may fix the seeds a run starts from, so that two runs
// play the same game: its "seed" value when set, otherwise the given one.
uint32_t ProfileSeedOr(uint32_t otherwise);

// As random(): 31 bits.
inline uint32_t LibcRandomNext() {
  LibcRandomState& g = g_LibcRandom;
  const uint32_t v = g.table[g.front] += g.table[g.rear];
  if (++g.front == 31) g.front = 0;
  if (++g.rear == 31) g.rear = 0;
  return v >> 1;
}

// As n calls of LibcRandomNext whose values are not wanted: the same steps
// of the table, without the values' reductions. A smoke puff that ends at
// once still takes its four draws.
inline void LibcRandomSkip(int n) {
  LibcRandomState& g = g_LibcRandom;
  int32_t front = g.front, rear = g.rear;
  if (n > 0 && front + n < 31 && rear + n < 31) {
    // Neither tap reaches the table's end: no wrap to check on the way
    // (a short fixed n unrolls whole).
    for (int k = 0; k < n; ++k) g.table[front + k] += g.table[rear + k];
    g.front = front + n;
    g.rear = rear + n;
    return;
  }
  for (; n > 0; --n) {
    g.table[front] += g.table[rear];
    if (++front == 31) front = 0;
    if (++rear == 31) rear = 0;
  }
  g.front = front;
  g.rear = rear;
}

// Inline: smoke puffs draw four at a time, mostly over fixed ranges.
inline int RandomRangeLibc(int lo, int hi) {
  if (hi <= lo) return lo;
  return RandomReduce(LibcRandomNext(), lo, static_cast<int64_t>(hi) - lo + 1);
}

// The protocol version every player of the network game supports (the own
// version with fewer than two human players). RandomFromSeed asks it on every
// call with a reversed range; network play provides it.
int NetGetCommonVersion();
