/*
 * Answers questions about the world from g_GameState, the file header, the map size and the object
 * pools, mostly by plain forwarding. The settings words and the rotation flags live in one block
 * reached through S(), which the setters at the end change. Modifier lookups take two steps:
 * FindModifierHolders turns ids into pointers to the tables inside the records, and
 * ModifierEntriesOf reads one kind through them.
 */
#include "world/state/game_data_access.h"

#include <cstddef>
#include <cstring>

#include "scenario/game_file_header.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

struct StandIn {
  // 611 bytes take 152 whole words and one more for the 3 bytes left over, 153 in all.
  uint32_t settings[kGameSettingsSize / 4 + 1];
  bool rotationInUse[4];
};

StandIn& S() {
  static StandIn block = {{}, {true, false, false, false}};
  return block;
}

}  // namespace

int32_t GameDataYear() { return g_GameState.date.year; }
int32_t GameDataMonth() { return g_GameState.date.month; }
uint8_t* FileHeaderBlock() { return reinterpret_cast<uint8_t*>(&g_GameFileHeader); }
bool AlternateEconomy() { return g_GameFileHeader.alternate_economy != 0; }
uint32_t GameSettingsWordAt(int byteOffset) {
  // The whole word must fit, so 607 is the last offset accepted; outside the range the answer is
  // 0.
  if (byteOffset < 0 || byteOffset + 4 > kGameSettingsSize) return 0;
  return S().settings[byteOffset / 4];
}
uint8_t* GameCargoInUseFlags() { return g_GameState.cargo_in_use; }
uint8_t GameEngineEnableFlag(int model) { return model >= 0 && model < 66 ? g_GameState.engine_enabled[model] : 0; }
bool GameFreeEditFlag() { return g_GameState.free_edit != 0; }
int32_t MapWidth() { return g_MapWidth; }
int32_t MapHeight() { return g_MapHeight; }
int32_t CompaniesInPlay() { return static_cast<int32_t>(ActiveCompanyCount()); }
int32_t PlayersInPlay() { return static_cast<int32_t>(ActivePlayerCount()); }
int32_t CurrentCompanyId() { return g_CurrentCompanyId; }
bool RotationImagesInUse(int rotation) { return rotation >= 0 && rotation < 4 && S().rotationInUse[rotation]; }

ModifierHolders FindModifierHolders(int32_t company, int32_t player, int32_t territory) {
  ModifierHolders h;
  h.game = reinterpret_cast<const unsigned char*>(&g_GameState) + offsetof(GameState, modifiers);
  if (company > 0 && CompanyIsLive(static_cast<uint32_t>(company))) {
    const Company* c = GetCompany(static_cast<uint32_t>(company));
    h.company = reinterpret_cast<const unsigned char*>(c) + offsetof(Company, modifiers);
    // Only a live company can supply its chairman for player 0; a chairman of 0 then fails the
    // test below and leaves the player's table null.
    if (player == 0) player = static_cast<int32_t>(c->chairman);
  }
  if (player > 0 && PlayerIsLive(static_cast<uint32_t>(player)))
    h.player = reinterpret_cast<const unsigned char*>(GetPlayer(static_cast<uint32_t>(player))) + offsetof(Player, modifiers);
  if (territory > 0 && TerritoryIsLive(static_cast<uint32_t>(territory)))
    h.territory =
        reinterpret_cast<const unsigned char*>(GetTerritory(static_cast<uint32_t>(territory))) + offsetof(Territory, modifiers);
  return h;
}

ModifierEntries FindModifierEntries(int kind, int32_t company, int32_t player, int32_t territory) {
  return ModifierEntriesOf(FindModifierHolders(company, player, territory), kind);
}

// Clears the file header block as well, though it lies outside the block behind S(), and leaves
// g_GameState alone. Rotation 0 ends as the only one in use, as at program start.
void StandInReset() {
  StandIn& s = S();
  std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
  std::memset(s.settings, 0, sizeof s.settings);
  for (int k = 0; k < 4; ++k) s.rotationInUse[k] = k == 0;
}
void StandInSetSettingsWord(int byteOffset, uint32_t value) {
  if (byteOffset >= 0 && byteOffset + 4 <= kGameSettingsSize) S().settings[byteOffset / 4] = value;
}
void StandInSetRotationInUse(int rotation, bool inUse) {
  if (rotation >= 0 && rotation < 4) S().rotationInUse[rotation] = inUse;
}
