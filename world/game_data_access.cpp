/*
 * Serves the static-data code's reads from one block of values held in memory. Getters and setters
 * both go through S(), so the next read sees what a setter wrote. The header, the cargo flags and
 * the modifier tables have no setter here: callers write through the pointers handed out. Company,
 * player and territory records exist only once added, and StandInReset drops them all and restores
 * the defaults.
 */
#include "world/game_data_access.h"

#include <cstring>

namespace {

// Usable ids run from 1 to 15; InIds refuses 0, so slot 0 of each table stays unused.
constexpr int kStandInIds = 16;

// StandInReset writes these fields one by one, so a field added here needs a line there too.
struct StandIn {
  int32_t year = 1830, month = 1;
  uint8_t header[kFileHeaderBlockSize];
  // 611 / 4 + 1 gives 153 words, enough to cover the odd bytes at the end.
  uint32_t settings[kGameSettingsSize / 4 + 1];
  int16_t gameModifiers[kModifierKinds];
  uint8_t cargoInUse[46];
  uint8_t engineEnable[66];
  bool freeEdit = false;
  bool rotationInUse[4] = {true, false, false, false};
  int32_t mapWidth = 0, mapHeight = 0, companies = 0, players = 0, currentCompany = 0;
  bool companyLive[kStandInIds], playerLive[kStandInIds], territoryLive[kStandInIds];
  int32_t chairman[kStandInIds];
  int16_t companyModifiers[kStandInIds][kModifierKinds];
  int16_t playerModifiers[kStandInIds][kModifierKinds];
  int16_t territoryModifiers[kStandInIds][kModifierKinds];
};

// The block is static: it starts zeroed apart from the initialisers above, and pointers into it
// stay valid across a reset.
StandIn& S() {
  static StandIn block;
  return block;
}

bool InIds(int32_t id) { return id > 0 && id < kStandInIds; }

}  // namespace

int32_t GameDataYear() { return S().year; }
int32_t GameDataMonth() { return S().month; }
uint8_t* FileHeaderBlock() { return S().header; }
bool AlternateEconomy() { return S().header[kHeaderAlternateEconomy] != 0; }
uint32_t GameSettingsWordAt(int byteOffset) {
  // The last offset accepted is 607. The division rounds down to a whole word, so offsets 4 to 7
  // all read word 1.
  if (byteOffset < 0 || byteOffset + 4 > kGameSettingsSize) return 0;
  return S().settings[byteOffset / 4];
}
int16_t* GameModifierTable() { return S().gameModifiers; }
uint8_t* GameCargoInUseFlags() { return S().cargoInUse; }
uint8_t GameEngineEnableFlag(int model) { return model >= 0 && model < 66 ? S().engineEnable[model] : 0; }
bool GameFreeEditFlag() { return S().freeEdit; }
int32_t MapWidth() { return S().mapWidth; }
int32_t MapHeight() { return S().mapHeight; }
int32_t CompaniesInPlay() { return S().companies; }
int32_t PlayersInPlay() { return S().players; }
int32_t CurrentCompanyId() { return S().currentCompany; }
bool RotationImagesInUse(int rotation) { return rotation >= 0 && rotation < 4 && S().rotationInUse[rotation]; }

int16_t* CompanyModifierTable(int32_t company) {
  return InIds(company) && S().companyLive[company] ? S().companyModifiers[company] : nullptr;
}
// 0 stands both for a company that does not exist and for one added with chairman 0.
int32_t CompanyChairman(int32_t company) {
  return InIds(company) && S().companyLive[company] ? S().chairman[company] : 0;
}
int16_t* PlayerModifierTable(int32_t player) {
  return InIds(player) && S().playerLive[player] ? S().playerModifiers[player] : nullptr;
}
int16_t* TerritoryModifierTable(int32_t territory) {
  return InIds(territory) && S().territoryLive[territory] ? S().territoryModifiers[territory] : nullptr;
}

void StandInReset() {
  StandIn& s = S();
  s.year = 1830;
  s.month = 1;
  std::memset(s.header, 0, sizeof s.header);
  std::memset(s.settings, 0, sizeof s.settings);
  std::memset(s.gameModifiers, 0, sizeof s.gameModifiers);
  std::memset(s.cargoInUse, 0, sizeof s.cargoInUse);
  // Sets each flag byte to 1, so a reset enables every engine; before the first reset the flags
  // are 0.
  std::memset(s.engineEnable, 1, sizeof s.engineEnable);
  s.freeEdit = false;
  for (int k = 0; k < 4; ++k) s.rotationInUse[k] = k == 0;
  s.mapWidth = s.mapHeight = s.companies = s.players = s.currentCompany = 0;
  std::memset(s.companyLive, 0, sizeof s.companyLive);
  std::memset(s.playerLive, 0, sizeof s.playerLive);
  std::memset(s.territoryLive, 0, sizeof s.territoryLive);
  std::memset(s.chairman, 0, sizeof s.chairman);
  std::memset(s.companyModifiers, 0, sizeof s.companyModifiers);
  std::memset(s.playerModifiers, 0, sizeof s.playerModifiers);
  std::memset(s.territoryModifiers, 0, sizeof s.territoryModifiers);
}
void StandInSetDate(int32_t year, int32_t month) {
  S().year = year;
  S().month = month;
}
void StandInSetSettingsWord(int byteOffset, uint32_t value) {
  if (byteOffset >= 0 && byteOffset + 4 <= kGameSettingsSize) S().settings[byteOffset / 4] = value;
}
void StandInSetEngineEnable(int model, uint8_t flag) {
  if (model >= 0 && model < 66) S().engineEnable[model] = flag;
}
void StandInSetFreeEdit(bool on) { S().freeEdit = on; }
// The counts are stored as given; adding companies or players does not change them.
void StandInSetMap(int32_t width, int32_t height, int32_t companies, int32_t players, int32_t currentCompany) {
  StandIn& s = S();
  s.mapWidth = width;
  s.mapHeight = height;
  s.companies = companies;
  s.players = players;
  s.currentCompany = currentCompany;
}
// An id outside 1 to 15 is ignored; adding a live one again replaces its chairman and keeps its
// modifiers.
void StandInAddCompany(int32_t id, int32_t chairman) {
  if (!InIds(id)) return;
  S().companyLive[id] = true;
  S().chairman[id] = chairman;
}
void StandInAddPlayer(int32_t id) {
  if (InIds(id)) S().playerLive[id] = true;
}
void StandInAddTerritory(int32_t id) {
  if (InIds(id)) S().territoryLive[id] = true;
}
void StandInSetRotationInUse(int rotation, bool inUse) {
  if (rotation >= 0 && rotation < 4) S().rotationInUse[rotation] = inUse;
}
