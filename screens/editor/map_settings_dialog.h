// The map editor's map settings dialog: a page list and pages built by code
// over the loaded map's header (undone by Cancel) and over world records
// that Cancel keeps (events, players, managers, engines, rules, outlaws).
#pragma once
#include <cstdint>

#include "screens/editor/map_settings_state.h"

struct GameFileHeader;
struct UiMessage;
struct Window;

// Runs the dialog on the header; true unless closed with Cancel.
bool OpenMapSettingsDialog(GameFileHeader* header);
int MapSettingsProc(Window* window, UiMessage* msg);
// The page list's click callback: builds page item.
void MapSettingsShowPage(int row, int item);
