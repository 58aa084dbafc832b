// The built-in table that gives the controls of the game's layouts their
// captions and status texts from the language texts.
#pragma once
#include <cstddef>
#include <cstdint>

struct Window;

struct WinTextRow {
  uint8_t window;  // row of the layout name table
  uint8_t kind;    // 0 caption (message 124), 1 status text (125)
  uint16_t controlId;
  uint16_t textId;
};
extern const WinTextRow g_WinTextRows[];
extern const int g_WinTextRowCount;

constexpr int kWinLayoutNames = 44;
extern const char* const g_WinLayoutNames[kWinLayoutNames];

// Layout file of the set-up screen: "setupo.win", "setup.win" or "set.win"
// (start-up picks the one the pack has).
constexpr size_t kSetupLayoutNameSize = 16;
extern char SetupLayoutName[kSetupLayoutNameSize];

// The text table's row for a layout name: the last case-insensitive match
// (43 counts as 2), the set-up screen's layout as 25; -1 when none.
int WinLayoutIndex(const char* name);
// Sends the captions and status texts of the layout's rows to the window.
void WinTextApply(Window* window, const char* name);
