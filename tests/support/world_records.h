// Small helpers of the world fixtures: the game date with its clock, and
// zeroed pool records.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/pool.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"

inline void SetGameDateAndClock(int year, int month, int day) {
  SetDateRecord(&g_GameState.date, year, month, day, 0, 0);
  g_GameState.clock = DateToMinutes(year, month, day, 0, 0);
}

// A zeroed record of a pool; its id goes to id. A full pool fails the test
// and gives none.
template <class T>
T* NewPoolRecord(RecordPool* pool, uint32_t* id) {
  *id = PoolAlloc(pool, nullptr);
  T* r = static_cast<T*>(PoolGet(pool, *id));
  if (!r) {
    ADD_FAILURE() << "no free record in the pool";
    return nullptr;
  }
  std::memset(r, 0, sizeof *r);
  return r;
}
