// A small world for the static-data tests: fresh game state and pools, with
// helpers to set the date and add the holders of modifier tables.
#pragma once
#include "platform/core/pool.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

struct StaticDataWorld {
  StaticDataWorld() {
    GameStateReset();
    WorldPoolsCreate();
    StandInReset();
  }
  ~StaticDataWorld() {
    MapGridFree();
    WorldPoolsDestroy();
  }
  static void SetDate(int year, int month) {
    g_GameState.date.year = static_cast<uint16_t>(year);
    g_GameState.date.month = static_cast<uint8_t>(month);
  }
  static uint32_t AddCompany(uint32_t chairman) {
    static Company c;
    c = Company{};
    c.chairman = chairman;
    return PoolAlloc(g_CompanyPool, &c);
  }
  static uint32_t AddPlayer() {
    static Player p;
    p = Player{};
    return PoolAlloc(g_PlayerPool, &p);
  }
  static uint32_t AddTerritory() {
    static Territory t;
    t = Territory{};
    return PoolAlloc(g_TerritoryPool, &t);
  }
};
