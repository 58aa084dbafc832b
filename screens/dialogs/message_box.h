// The modal message box of the game: notices, questions, text prompts, help
// boxes and small dialogs built inside it. Boxes nest: one opened from a
// filter or build procedure of another restores the outer box when it closes.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// Adds the caller's controls to the box in the rectangle below the text.
using MessageBoxBuildProc = void (*)(Window* window, int x, int y, int w, int h);

// Styles: 1 OK, 6 OK captioned Cancel, 2 OK and Cancel, 7 Retry and Cancel,
// 3 Yes and No, 4 the help box (closes on the right button's release), 5 an
// input box without buttons (the edit ends it).
// Results: 102 yes/OK of two buttons, 103 no/cancel, 104 OK of one button,
// 0 time-out (or the help box's close).
// contentHeight: -1 none; from 0 up, pixels reserved below the text for the
// build procedure's controls, and the text is top-aligned.
int ShowMessageBox(const char* text, int style, int x = -1, int y = -1, char* editBuf = nullptr,
                   int editMaxLen = 0, int contentHeight = -1, MessageBoxBuildProc buildProc = nullptr,
                   UiMessageProc msgFilter = nullptr, int nearPoint = 0, int autoCloseMs = 0);

// Edits buf (up to maxLen characters) in a modal box; true unless cancelled.
bool ShowInputBox(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs = 0);
// An OK box with no text and the caller's content (kind does not change it).
int ShowCustomMessageBox(int kind, int contentHeight, MessageBoxBuildProc buildProc, UiMessageProc msgFilter);
// Places a box of w x h beside the point (x, y), in and out.
void MessageBoxPlaceNear(int* x, int* y, int w, int h);
// Whether boxes close by themselves: in network play, or when the settings ask.
bool AutoCloseApplies();
// The modal procedures of the boxes.
int MessageBoxProc(Window* window, UiMessage* msg);
int HelpBoxProc(Window* window, UiMessage* msg);

// The window of the box open now (null when none), and its serial number
// (boxes are counted from 1 as they open; 0 when none is open), which tells
// one box from the next.
Window* CurrentMessageBox();
// The text in the edit field of the box open now, as typed so far ("" when
// no box or no field).
const char* MessageBoxEditText();
uint32_t MessageBoxSerial();
