// A small world for the clock and frame tests: fresh pools, game state and
// frame-tick state at a chosen date, and a recording of the steps the frame
// and the passes call.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/net_players.h"
#include "platform/backend/backend_null.h"
#include "scenario/settings.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/game_clock.h"
#include "sim/clock/game_tick.h"
#include "sim/clock/sim_trace.h"
#include "ui/ui_manager.h"
#include "world/state/calendar.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"

// Network play as the clock sees it: n players in the session table.
inline void SetNetworkPlayers(int n) {
  NetClearPlayers();
  uint8_t record[kNetPlayerSize] = {};
  for (int id = 1; id <= n; ++id) {
    const uint32_t id32 = static_cast<uint32_t>(id);
    std::memcpy(record, &id32, 4);
    NetAddPlayer(record);
  }
}

struct Call {
  std::string name;
  int32_t a, b;
  bool operator==(const Call& o) const { return name == o.name && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Call& c) { return os << c.name << "(" << c.a << "," << c.b << ")"; }

class SimWorld : public ::testing::Test {
 protected:
  static std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
  }
  static void Record(const char* call, int32_t a, int32_t b) { Calls().push_back({call, a, b}); }

  void SetUp() override {
    GameStateReset();
    WorldPoolsCreate();
    CommandPoolsCreate();
    StandInReset();
    GameTickReset();
    NetClearPlayers();
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
    ModalDepth = 0;
    g_CurrentScreenMode = 1;
    g_MapWidth = g_MapHeight = 0;  // no map unless a test makes one
    g_GameState.game_speed = 3;
    g_IdlePumpHoldOff = 1;  // its idle sleeps would move the test's ticks
    Calls().clear();
    g_SimTrace = Record;
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    g_IdlePumpHoldOff = 0;
    g_GameSettings = nullptr;
    NetClearPlayers();
    ModalDepth = 0;
    g_MapWidth = g_MapHeight = 0;
    CommandPoolsDestroy();
    WorldPoolsDestroy();
  }

  static void SetDate(int year, int month, int day, int hour, int minute) {
    SetDateRecord(&g_GameState.date, year, month, day, hour, minute);
    g_GameState.clock = static_cast<uint32_t>(DateRecordToMinutes(g_GameState.date));
  }
  static bool DateIs(int year, int month, int day, int hour, int minute) {
    const DateRecord& d = g_GameState.date;
    return d.year == year && d.month == month && d.day == day && d.hour == hour && d.minute == minute &&
           g_GameState.clock == static_cast<uint32_t>(DateRecordToMinutes(d));
  }
  // The recorded calls whose names are in the list, in order.
  static std::vector<Call> Only(std::initializer_list<const char*> names) {
    std::vector<Call> out;
    for (const Call& c : Calls())
      for (const char* n : names)
        if (c.name == n) out.push_back(c);
    return out;
  }
  static int Count(const char* name) {
    int n = 0;
    for (const Call& c : Calls()) n += c.name == name;
    return n;
  }

  template <class T>
  static uint32_t Add(RecordPool* pool) {
    T record;
    std::memset(&record, 0, sizeof record);
    return PoolAlloc(pool, &record);
  }

  GameSettings settings_;
};
