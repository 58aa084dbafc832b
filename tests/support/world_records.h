// Small helpers of the world fixtures: the game date with its clock, zeroed
// pool records, and the player at the table with his company.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/pool.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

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

// A human player, Ada Lark, at the table, chairing and looking at her company
// "Cindervale Railway", as a company screen's tests start.
struct ChairedCompany {
  uint32_t player, company;
};
inline ChairedCompany SeatChairedCompany() {
  ChairedCompany seat{};
  seat.player = PlayerCreate(3, "Ada Lark", nullptr, -1);
  GetPlayer(seat.player)->human = 1;
  g_CurrentPlayerId = static_cast<int32_t>(seat.player);
  seat.company = CompanyCreate(static_cast<int32_t>(seat.player), 2, "Cindervale Railway", -1);
  GetCompany(seat.company)->chairman = seat.player;
  g_CurrentCompanyId = static_cast<int32_t>(seat.company);
  g_SelectedCompanyId = static_cast<int32_t>(seat.company);
  return seat;
}
