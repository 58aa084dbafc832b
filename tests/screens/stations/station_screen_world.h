// The headless game of the station screens: their layouts and art from the
// data kit, a company of this machine with stations, and helpers that give a
// station cargo, track and improvements.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "scenario/settings.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/sim_trace.h"
#include "sim/stations/station.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tools/lib/art_stations.h"
#include "tools/lib/art_ui.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/track/track.h"

namespace cdv_test {

class StationScreens : public HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MessageBoxItems();
    for (const std::string& n : ArtStationSetNames()) items.push_back(n);
    for (const char* n : {"statndtl.win", "statnlst.win", "buildbuy.win", "kitbutt.imb", "kitback.imb", "kitscrl.imb",
                          "kitlist.imb", "side08_2.imb", "side06_5.imb", "side05_0.imb", "mwlist.imb", "bmSTATNB.imb",
                          "bmSTATNC.imb", "bmTELEP.imb", "bmRESTS.imb", "bmSALOO.imb"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    // The station screens' palettes, for 256 colours.
    for (const char* n : {"defaul3.pal", "rgbto83.dat", "defaul5.pal", "rgbto85.dat"}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    player = AddTestPlayer();
    rivalPlayer = AddTestPlayer();
    company = AddTestCompany(player);
    rival = AddTestCompany(rivalPlayer);
    SetCurrentPlayer(static_cast<int32_t>(player));
    g_GameState.option_flags[15] = 1;
    trace().clear();
    g_SimTrace = [](const char* call, int32_t a, int32_t) {
      const std::string c = call;
      if (c == "StationPurchaseSound" || c == "DissolveTransition") trace().push_back(c + " " + std::to_string(a));
    };
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    g_SelectedStationId = 0;
    PendingStationBuilding = 0;
    HeadlessGame::TearDown();
  }
  static std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
  }

  // A station of the owner at (x, y) with the improvement bits.
  static uint32_t Station(uint32_t owner, const char* name, int32_t x, int32_t y, uint32_t bits = 1,
                          uint32_t scenery = 0) {
    const uint32_t id = AddTestStation(owner);
    ::Station* s = GetStation(id);
    if (!s) {
      ADD_FAILURE() << "no station record for " << name;
      return id;
    }
    // Long names are cut to the record's 30 characters.
    const size_t n = std::min(std::strlen(name), sizeof s->name - 1);
    std::memcpy(s->name, name, n);
    s->name[n] = 0;
    s->x = x;
    s->y = y;
    s->improvements = bits;
    s->scenery = scenery;
    return id;
  }
  // The kind offered at the level, with the units of it waiting for a car.
  static void Supply(uint32_t station, int kind, int32_t waiting, uint8_t level = 1) {
    GetStation(station)->waiting[kind] = static_cast<uint16_t>(std::clamp<int32_t>(waiting, 0, UINT16_MAX));
    GetStation(station)->supply_level[kind] = level;
  }
  static void Demand(uint32_t station, int kind, float amount = 1) {
    GetStation(station)->demand[kind] = 1;
    GetStation(station)->demand_amount[kind] = amount;
  }
  // A track piece with the flags under the station's cell.
  static void TrackUnder(uint32_t station, uint8_t flags) {
    TrackPiece t{};
    t.flags = flags;
    const uint32_t id = PoolAlloc(g_TrackPiecePool, &t);
    MapCellAt(GetStation(station)->x, GetStation(station)->y)->track_piece = static_cast<uint16_t>(id);
  }
  static std::vector<uint8_t> Bytes(uint32_t station) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(GetStation(station));
    return {p, p + sizeof(::Station)};
  }

  uint32_t player = 0, rivalPlayer = 0, company = 0, rival = 0;
};

}  // namespace cdv_test
