// The modal message box.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// Results: 102 yes/OK, 103 no/cancel, 104 OK of a one-button box, 0 time-out.
int ShowMessageBox(const char* text, int style, int x = -1, int y = -1, char* editBuf = nullptr,
                   int editMaxLen = 0, int contentHeight = 0, void (*buildProc)(Window*) = nullptr,
                   UiMessageProc msgFilter = nullptr, int nearPoint = 0, int autoCloseMs = 0);

// Stand-in for tests until the box has a window: when set, every box and
// input box is answered by it (it may edit an input box's buffer).
using MessageBoxStandIn = int (*)(const char* text, int style, char* editBuf, int editMaxLen, int autoCloseMs);
extern MessageBoxStandIn g_MessageBoxStandIn;

// Edits buf (up to maxLen characters) in a modal box; true unless cancelled.
bool ShowInputBox(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs = 0);
// A message with a small map on which a station symbol marks a place.
void PickStationSymbol(const char* text, int32_t a, int32_t b);
