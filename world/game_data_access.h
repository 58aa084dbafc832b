// What the static-data code reads of the world: the current date, the game
// state's tables, the file header block, the per-user settings and the
// modifier tables of companies, players and territories. Until the world
// records exist these read a stand-in kept here; the stand-in setters exist
// for tests and go when the records land.
#pragma once
#include <cstdint>

constexpr int kFileHeaderBlockSize = 35214;
constexpr int kGameSettingsSize = 611;
constexpr int kModifierKinds = 350;

// Offsets into the file header block.
constexpr int kHeaderCostLevel = 565;            // + engine class
constexpr int kHeaderConstructionChoice = 567;
constexpr int kHeaderProductionChoice = 568;
constexpr int kHeaderStartYear = 34185;
constexpr int kHeaderFixedConsist = 34558;
constexpr int kHeaderSilenceByte = 34562;
constexpr int kHeaderKind28Row = 34563;
constexpr int kHeaderKindRecords = 34707;         // 9 bytes per building kind
constexpr int kHeaderAlternateEconomy = 35188;

int32_t GameDataYear();
int32_t GameDataMonth();
uint8_t* FileHeaderBlock();
bool AlternateEconomy();
// u32 word of the per-user game settings at a byte offset.
uint32_t GameSettingsWordAt(int byteOffset);
int16_t* GameModifierTable();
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

// Null when the record does not exist.
int16_t* CompanyModifierTable(int32_t company);
int32_t CompanyChairman(int32_t company);
int16_t* PlayerModifierTable(int32_t player);
int16_t* TerritoryModifierTable(int32_t territory);

// Stand-in controls.
void StandInReset();
void StandInSetDate(int32_t year, int32_t month);
void StandInSetSettingsWord(int byteOffset, uint32_t value);
void StandInSetEngineEnable(int model, uint8_t flag);
void StandInSetFreeEdit(bool on);
void StandInSetMap(int32_t width, int32_t height, int32_t companies, int32_t players, int32_t currentCompany);
void StandInAddCompany(int32_t id, int32_t chairman);
void StandInAddPlayer(int32_t id);
void StandInAddTerritory(int32_t id);
void StandInSetRotationInUse(int rotation, bool inUse);
