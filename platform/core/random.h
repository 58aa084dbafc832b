// Random numbers. `Random` is the game generator: every peer of a network game
// starts it from the same seed and draws in the same order, so the simulation
// draws from nothing else. `RandomRangeLibc` may differ between computers.
#pragma once
#include <cstdint>

int Random(int lo, int hi);
void SetRandomSeed(uint32_t seed);
uint32_t GetRandomSeed();
int RandomFromSeed(uint32_t seed, int lo, int hi);
int RandomRangeLibc(int lo, int hi);

// The protocol version every player of the network game supports (the own
// version with fewer than two human players). RandomFromSeed asks it on every
// call with a reversed range; network play provides it.
int NetGetCommonVersion();
