// A generated world for the computer players: the scripted game's flat world
// (one open territory, a human company) at a chosen size, with towns on a
// jittered lattice grown by the forced industry and city pass, and computer
// investors with their starting money. One world at a time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/player.h"
#include "platform/core/random.h"
#include "tests/support/scripted_game.h"
#include "world/towns/city.h"
#include "world/towns/territory_tiles.h"

namespace cdv_test {

class AiWorld {
 public:
  AiWorld(uint32_t seed, int32_t size) : game_(seed, size), size_(size) {}

  // Towns every `spacing` cells, then `investors` computer players.
  bool Setup(int32_t investors, int32_t spacing = 22) {
    if (!game_.SetupWorld()) return Fail(game_.failure);
    const int32_t edge = 10;
    for (int32_t y = edge; y < size_ - edge; y += spacing)
      for (int32_t x = edge; x < size_ - edge; x += spacing) {
        const int32_t jx = Random(-4, 4), jy = Random(-4, 4);
        AddTown(x + jx, y + jy);
      }
    if (cities.size() < 2) return Fail("the towns");
    return Grow(investors, true);
  }
  // Only towns at the given cells (the scripted game's own are kept away
  // from as areas), then `investors` computer players; grown unless `bare`.
  bool SetupAt(const std::vector<std::pair<int32_t, int32_t>>& towns, int32_t investors, bool bare = false) {
    if (!game_.SetupWorld()) return Fail(game_.failure);
    for (uint32_t n = 0; City* c = CityNth(n); ++n) c->kind = 1;
    for (const auto& t : towns)
      if (!AddTown(t.first, t.second)) return Fail("a town");
    return Grow(investors, !bare);
  }
  ScriptedGame& game() { return game_; }
  static void PlayDays(uint32_t days) { ScriptedGame::PlayDays(days); }

  std::vector<uint32_t> cities, players;
  std::string failure;

 private:
  uint32_t AddTown(int32_t x, int32_t y) {
    const uint32_t id = CityCreateAt(x, y);
    if (!id) return 0;
    cities.push_back(id);
    // Names of their own, as the language that names towns is not loaded.
    const std::string name = "Town" + std::to_string(cities.size());
    std::snprintf(GetCity(id)->name, sizeof GetCity(id)->name, "%s", name.c_str());
    return id;
  }
  bool Grow(int32_t investors, bool grow) {
    // The land under the painted territory, counted as a started world
    // counts it: the investors' room for companies grows with it.
    CountTerritoryTiles();
    if (grow) EconomyUpdateIndustriesCities(1);
    for (int32_t i = 0; i < investors; ++i) {
      const std::string name = "Investor " + std::to_string(i + 1);
      // A character no player has yet; the creation flags its own row in the
      // table, so the helper reserves none of its own.
      const int32_t row = PlayerFindFreeCharacter(-1, 1, 0);
      const uint32_t id = PlayerCreate(0, name.c_str(), nullptr, static_cast<int8_t>(row));
      if (!id) return Fail("investor " + std::to_string(i + 1));
      GetPlayer(id)->human = 0;
      PlayerScheduleDecision(GetPlayer(id));
      players.push_back(id);
    }
    return true;
  }
  bool Fail(const std::string& what) {
    failure = what;
    return false;
  }
  ScriptedGame game_;
  int32_t size_;
};

}  // namespace cdv_test
