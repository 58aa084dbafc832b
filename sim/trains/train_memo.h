// Results of a train's per-tick computations that are pure functions of
// values read each tick, kept with every one of those values: a result is
// reused only when the inputs are the same bit for bit, so nothing has to
// tell the memo when the world changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/state/game_data_access.h"

// One remembered result and the N 32-bit inputs it was computed from.
template <size_t N>
struct TrainMemoSlot {
  bool valid = false;
  int32_t key[N];
  int32_t value = 0;
  bool Find(const int32_t (&k)[N], int32_t* out) const {
    if (!valid || std::memcmp(key, k, sizeof key) != 0) return false;
    *out = value;
    return true;
  }
  void Store(const int32_t (&k)[N], int32_t v) {
    std::memcpy(key, k, sizeof key);
    value = v;
    valid = true;
  }
};

// The inputs of the target speed and of the approach limit (see their
// computations for the order).
constexpr size_t kSpeedMemoInputs = 11 + 4 * 5;
constexpr size_t kApproachMemoInputs = 1 + 2 * 5;

struct TrainMemo {
  TrainMemoSlot<kSpeedMemoInputs> speed;
  TrainMemoSlot<kApproachMemoInputs> approach;
};

// The memo of the train id; null for an id outside the train pool.
TrainMemo* TrainMemoOf(uint32_t trainId);
// Forgets every train's memo; with the world's pools.
void TrainMemosClear();

// The entries of one modifier kind as five memo inputs.
inline void PutModifierEntries(int32_t* out, const ModifierEntries& e) {
  out[0] = e.game;
  out[1] = (e.company ? 1 : 0) | (e.player ? 2 : 0) | (e.territory ? 4 : 0);
  out[2] = e.company ? e.companyEntry : 0;
  out[3] = e.player ? e.playerEntry : 0;
  out[4] = e.territory ? e.territoryEntry : 0;
}
