// The per-user settings blocks and the settings file "cdv_tsc.cfg".
#pragma once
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

extern GameSettings* g_GameSettings;

// Word w of the game settings; 0 before the settings are loaded.
inline uint32_t GameSettingsWord(int w) { return g_GameSettings && w >= 0 && w < 145 ? g_GameSettings->words[w] : 0; }

void LoadSettings();
// Writes the settings file in the preferences directory.
void SaveSettings();
void FreeSettings();
