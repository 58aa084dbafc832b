// What the static-data code reads of the world: the current date, the game
// state's tables, the modifier tables of companies, players and territories,
// the file header block and the per-user settings. The per-user settings and
// the rotations in use are kept here as stand-ins until their owners exist;
// the stand-in controls are for tests.
#pragma once
#include <cstdint>
#include <cstring>

constexpr int kFileHeaderBlockSize = 35214;
constexpr int kGameSettingsSize = 611;
constexpr int kModifierKinds = 350;

// Offsets into the file header block.
constexpr int kHeaderCostLevel = 565;  // + engine class
constexpr int kHeaderConstructionChoice = 567;
constexpr int kHeaderProductionChoice = 568;
constexpr int kHeaderStartYear = 34185;
constexpr int kHeaderMapOption1 = 34543;
constexpr int kHeaderFixedConsist = 34558;
constexpr int kHeaderEconomyFreeze = 34559;
constexpr int kHeaderCustomsFree = 34561;
constexpr int kHeaderSilenceByte = 34562;
constexpr int kHeaderKind28Row = 34563;
constexpr int kHeaderKindRecords = 34707;  // 9 bytes per building kind
constexpr int kHeaderAlternateEconomy = 35188;

int32_t GameDataYear();
int32_t GameDataMonth();
// The file header block (GameFileHeader) in host order, by byte offset.
uint8_t* FileHeaderBlock();
bool AlternateEconomy();
// u32 word of the per-user game settings at a byte offset.
uint32_t GameSettingsWordAt(int byteOffset);
uint8_t* GameCargoInUseFlags();  // 46 flags
uint8_t GameEngineEnableFlag(int model);
bool GameFreeEditFlag();
int32_t MapWidth();
int32_t MapHeight();
int32_t CompaniesInPlay();
int32_t PlayersInPlay();
int32_t CurrentCompanyId();
// Whether some map view shows the rotation, so that its image sets are kept.
bool RotationImagesInUse(int rotation);

// The entries of one modifier kind: the game's, and those of the holders that
// exist, in order: company, player (given, or the company's chairman),
// territory. A holder flag is false when its record does not exist (or the
// kind lies outside the table). One call, as every train step asks for some.
struct ModifierEntries {
  int16_t game = 0;
  bool company = false, player = false, territory = false;
  int16_t companyEntry = 0, playerEntry = 0, territoryEntry = 0;
};
ModifierEntries FindModifierEntries(int kind, int32_t company, int32_t player, int32_t territory);
// The same in two halves, for several kinds of the same holders: the records
// (null where none exists) found once, then the entries of each kind. The
// records are valid until the next change of their pools.
// The holders are kept as the bytes of their modifier tables (int16 entries
// of packed records, so possibly unaligned), so that reading an entry needs
// no record layout and stays inline on the per-tick paths.
struct ModifierHolders {
  const unsigned char* game = nullptr;  // the game state's table
  const unsigned char* company = nullptr;
  const unsigned char* player = nullptr;
  const unsigned char* territory = nullptr;
};
inline int16_t ModifierTableEntry(const unsigned char* table, int kind) {
  int16_t v;
  std::memcpy(&v, table + 2 * kind, sizeof v);
  return v;
}
ModifierHolders FindModifierHolders(int32_t company, int32_t player, int32_t territory);
inline ModifierEntries ModifierEntriesOf(const ModifierHolders& holders, int kind) {
  ModifierEntries e;
  if (kind < 0 || kind >= kModifierKinds) return e;
  if (holders.game) e.game = ModifierTableEntry(holders.game, kind);
  if (holders.company) {
    e.company = true;
    e.companyEntry = ModifierTableEntry(holders.company, kind);
  }
  if (holders.player) {
    e.player = true;
    e.playerEntry = ModifierTableEntry(holders.player, kind);
  }
  if (holders.territory) {
    e.territory = true;
    e.territoryEntry = ModifierTableEntry(holders.territory, kind);
  }
  return e;
}

// Stand-in controls.
void StandInReset();
void StandInSetSettingsWord(int byteOffset, uint32_t value);
void StandInSetRotationInUse(int rotation, bool inUse);
