// The per-user settings blocks and the settings file "cdv_tsc.cfg".
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/byteorder.h"

// The game's own settings record (611 bytes, saved raw in host order); word n
// is the u32 at byte offset 4n.
#pragma pack(push, 1)
struct GameSettings {
  uint32_t words[145];
  uint8_t smallDisplay;  // the 800x600 display is in use
  uint8_t panMode;       // pan the 1024x768 screen over the 800x600 display
  uint8_t unused582;
  uint8_t forcedSmall;   // 800x600 was chosen by the program itself at start-up
  uint8_t edgeScroll;
  uint8_t reserved[26];
};
#pragma pack(pop)
CDV_RECORD_SIZE(GameSettings, 611);
CDV_FIELD_AT(GameSettings, smallDisplay, 580);
CDV_FIELD_AT(GameSettings, panMode, 581);
CDV_FIELD_AT(GameSettings, forcedSmall, 583);

// Words and byte offsets of the fields the settings code itself fills.
constexpr int kSettingsWordValid = 0;
constexpr int kSettingsWordDetailPreset = 1;
constexpr int kSettingsWordViewSize = 10;
constexpr int kSettingsWordAnimation = 14;
constexpr int kSettingsWordBuildingAnimation = 28;
constexpr int kSettingsWordGradeLabels = 30;
constexpr size_t kSettingsPlayerName = 128;       // char[31]
constexpr size_t kSettingsPlayerCharacter = 159;  // u16, 1..40
constexpr size_t kSettingsPlayerText = 161;       // char[251]
constexpr size_t kSettingsThirdText = 412;        // char[32]
constexpr size_t kSettingsTipOfTheDay = 455;      // u32
constexpr size_t kSettingsTutorialHints = 463;    // u32
constexpr size_t kSettingsLastLogo = 467;         // i32, -1 none
constexpr size_t kSettingsLastCompanyName = 471;  // char[31]
constexpr size_t kSettingsTenMinutesPlayed = 531;  // u8, set once a game ran ten minutes
constexpr size_t kSettingsCpuSpeed = 532;         // u32 MHz
constexpr size_t kSettingsSlowMachine = 536;      // u32
constexpr size_t kSettingsTutorialStarted = 564;  // u32, set once the tutorial began
constexpr int kSettingsCharacterCount = 40;

// The settings file: magic, then the game's, the UI's, the rasterizer's and
// the engine's blocks, raw in host order.
constexpr uint32_t kSettingsMagic = 9071;
constexpr size_t kSettingsFileSize = 711;

extern GameSettings* g_GameSettings;

// Word w of the game settings; 0 before the settings are loaded.
inline uint32_t GameSettingsWord(int w) { return g_GameSettings && w >= 0 && w < 145 ? g_GameSettings->words[w] : 0; }

// The u32 or byte at a byte offset of the game settings (host order, as the
// file keeps them); 0 and no change before the settings are loaded.
uint32_t SettingsU32(size_t offset);
void SetSettingsU32(size_t offset, uint32_t value);
uint8_t SettingsU8(size_t offset);
void SetSettingsU8(size_t offset, uint8_t value);
// A text field of the game settings ("" before the settings are loaded);
// the reader ends every text inside its field. Setting one of size bytes
// cuts the text to size - 1 and clears the rest.
const char* SettingsText(size_t offset);
void SetSettingsText(size_t offset, size_t size, const char* text);

// Reads the settings file at start-up (the defaults when there is none).
void LoadSettings();
// Writes the settings file in the preferences directory; the old file stays
// whole when the new one cannot be written.
void SaveSettings();
// Makes the four blocks when missing, gives the UI's, rasterizer's and
// engine's blocks their defaults, and marks the game's block not valid.
void SettingsReset();
// Fills the game's block with its defaults, the detail preset by processor
// speed included.
void SettingsDefaults();
// SettingsDefaults for a given processor speed and memory size.
void SettingsDefaultsFor(int mhz, int memoryMb);
void FreeSettings();

// The settings file image of the four blocks in memory (kSettingsFileSize
// bytes); false when a block is missing or not valid.
bool SettingsFileImage(unsigned char* out);
// Takes the blocks from a settings file image. False (nothing changed) unless
// it is exactly kSettingsFileSize bytes with the magic word; words out of
// their range fall back to their defaults and texts are ended.
bool SettingsReadImage(const unsigned char* bytes, size_t size);
