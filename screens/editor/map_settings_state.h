// The map settings dialog's state, which its pages read and change, and the
// hold the pages raise around the changes they make.
#pragma once
#include <cstdint>

struct GameFileHeader;
struct Window;

constexpr uint32_t kMapSettingsPageList = 3501, kMapSettingsOk = 3505, kMapSettingsCancel = 3506,
                   kMapSettingsTitle = 3507;
// The page area and the ids of the controls built on it.
constexpr int kMapSettingsPageX = 309, kMapSettingsPageY = 44, kMapSettingsPageW = 389, kMapSettingsPageH = 405;
constexpr uint32_t kMapSettingsFirstPageId = 33501, kMapSettingsLastPageId = 33899;

// The dialog's state while it is open (header null while closed).
struct MapSettingsDialog {
  GameFileHeader* header;
  uint8_t* undo;  // the header's bytes at opening
  Window* window;
  int32_t selectedKind;     // page 8: 1..48, 0 until a row is chosen
  uint32_t selectedPlayer;  // page 3
  uint8_t engineGuard, characterGuard, managerGuard, playerGuard;
  char text[1024];  // the pages' scratch text
};
extern MapSettingsDialog g_MapSettings;

// Raised around changes the code makes, so that they neither click nor
// flicker; lowered with one repaint.
void MapSettingsHoldBegin();
void MapSettingsHoldEnd();
