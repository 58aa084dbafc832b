// Results of a train's per-tick computations that are pure functions of
// values read each tick, kept with every one of those values: a result is
// reused only when the inputs are the same bit for bit, so nothing has to
// tell the memo when the world changes. The one exception, the grade, stands
// on the vertex heights' stamp in place of the heights.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/map/map_grid.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"

// One remembered result and the N 32-bit inputs it was computed from.
template <size_t N>
struct TrainMemoSlot {
  bool valid = false;
  int32_t key[N];
  int32_t value = 0;
  bool Find(const int32_t (&k)[N], int32_t* out) const {
    if (!valid) return false;
    int32_t differ = 0;
    for (size_t i = 0; i < N; ++i) differ |= key[i] ^ k[i];
    if (differ) return false;
    *out = value;
    return true;
  }
  void Store(const int32_t (&k)[N], int32_t v) {
    for (size_t i = 0; i < N; ++i) key[i] = k[i];
    value = v;
    valid = true;
  }
};

// The inputs of the target speed and of the approach limit (see their
// computations for the order): besides their own values, the holders
// present and two inputs for each modifier kind they read.
constexpr size_t kSpeedMemoInputs = 11 + 1 + 4 * 2;
constexpr size_t kApproachMemoInputs = 1 + 1 + 2 * 2;

// The average grade under the train's lead units, kept with the units' own
// inputs to it (count; cell, sides and weight of each): the heights it read
// are the same while g_VertexHeightsStamp is. The count is never 0 in a key,
// so a keep not yet stored matches none.
constexpr size_t kGradeKeepInputs = 1 + 2 * 2;
struct TrainGradeKeep {
  uint64_t stamp = 0;
  int32_t key[kGradeKeepInputs] = {};
  double grade = 0.0;
};

struct TrainMemo {
  TrainMemoSlot<kSpeedMemoInputs> speed;
  TrainMemoSlot<kApproachMemoInputs> approach;
  TrainGradeKeep grade;
};

// With this set, every kept result is also computed the plain way and a
// difference aborts: the tests play with it, the game without.
extern bool g_TrainVerifyKept;
// Reports a kept result that differs from the plain one and aborts.
[[noreturn]] void TrainKeptDiffers(const char* what, uint32_t trainId);

// The memos by train id. Inline: every train step asks for its memo.
extern std::vector<TrainMemo> g_TrainMemos;
TrainMemo* TrainMemoGrown(uint32_t trainId);
// The memo of the train id; null for an id outside the train pool.
inline TrainMemo* TrainMemoOf(uint32_t trainId) {
  if (!g_TrainPool || trainId >= g_TrainPool->capacity) return nullptr;
  return trainId < g_TrainMemos.size() ? &g_TrainMemos[trainId] : TrainMemoGrown(trainId);
}
// Forgets every train's memo; with the world's pools.
void TrainMemosClear();

// Which modifier holders exist, as one memo input.
inline int32_t ModifierHoldersPresent(const ModifierHolders& h) {
  return (h.game ? 1 : 0) | (h.company ? 2 : 0) | (h.player ? 4 : 0) | (h.territory ? 8 : 0);
}
// The holders' tables for reading memo inputs, with a table of zeros for a
// missing holder (whose entries count 0 there), so that the entries are
// read without a test each.
struct MemoModifierTables {
  const unsigned char* game;
  const unsigned char* company;
  const unsigned char* player;
  const unsigned char* territory;
};
extern const unsigned char kNoModifierTable[2 * kModifierKinds];
inline MemoModifierTables MemoModifierTablesOf(const ModifierHolders& h) {
  return {h.game ? h.game : kNoModifierTable, h.company ? h.company : kNoModifierTable,
          h.player ? h.player : kNoModifierTable, h.territory ? h.territory : kNoModifierTable};
}
// The holders' part of the memo inputs, read once for every memo of a tick.
struct MemoModifierInputs {
  int32_t present;  // ModifierHoldersPresent
  MemoModifierTables tables;
};
inline MemoModifierInputs MemoModifierInputsOf(const ModifierHolders& h) {
  return {ModifierHoldersPresent(h), MemoModifierTablesOf(h)};
}
// The entries of one modifier kind as two memo inputs (0 for a holder that
// does not exist). With ModifierHoldersPresent they fix the kind's factor: a
// kind inside the table takes its flags from the holders alone, and one
// outside it (all zero here) has the factor 1, as zero entries have.
inline void PutModifierEntries(int32_t* out, const MemoModifierTables& t, int kind) {
  if (kind < 0 || kind >= kModifierKinds) {
    out[0] = out[1] = 0;
    return;
  }
  auto entry = [kind](const unsigned char* table) -> uint32_t {
    return static_cast<uint16_t>(ModifierTableEntry(table, kind));
  };
  out[0] = static_cast<int32_t>(entry(t.game) | entry(t.company) << 16);
  out[1] = static_cast<int32_t>(entry(t.player) | entry(t.territory) << 16);
}
