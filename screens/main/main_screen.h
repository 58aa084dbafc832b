// The main map screen (screen mode 1): its message handler and the state of
// the map screen that the frame tick reads.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// While non-zero the frame tick only pumps; raised around the main screen's
// redraw test.
extern int32_t g_TickSuppressCount;
// Tick stamps of the hint schedule (0: not started).
extern uint32_t HintTimers[4];

// The handler of screen mode 1: 0 consumed, 1 passed on.
int MainScreenProc(UiMessage* msg);
// The main window exists (made once, then shown and hidden).
bool MainWindowExists();
// Sets the game speed 0-10 through the game command every peer runs.
void SendGameSpeed(int32_t speed);
// The game's speed gauge dragged to pointer y: the speed it stands for.
int32_t SpeedAtGaugeY(int32_t y);
// The overview sub-mode n (keys "6" to "0"): opens, switches or closes the
// overview tool.
void OverviewSubModeKey(int32_t n);
// Map editor: the year the game date is set to.
void GoToYearDialog();
// Sees every input event before the windows: a right press while the track
// tool drags drops the drag; the rest goes to the display keys.
int MainScreenInputFirst(UiMessage* msg);
// Installs the handler in the screen table, the main window's own draw
// callbacks and the file notices the main screen answers.
void InstallMainScreen();
