// The screen manager: the full-screen modes 1..12 (1 the map, 2-5 the detail
// screens, 6-9 the lists, 10 the stock market, 11 the set-up screen, 12 the
// campaign), one table row each, and the one switch between them.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct Window;

// The mode shown: 0 before the first switch, -1 after SetScreen(-1).
extern int g_CurrentScreenMode;

constexpr int kScreenModes = 12;
constexpr int kScreenImageSets = 12;

// One row per mode. Each screen fills in its procedures; a screen whose
// procedures are not there yet shows its window (when the pack has its
// layout) and leaves every message to the others.
struct ScreenRow {
  const char* layout;                // null: the set-up layout chosen at start-up
  int8_t images[kScreenImageSets];   // shared image sets held with the window, in order; -1 ends
  void (*extras)(Window* window);    // creator steps before the window is added
  void (*added)(Window* window);     // creator steps after it is added
  void (*build)();                   // the on-show builder
  int (*handler)(UiMessage* msg);    // the screen's handler: 0 consumed, 1 pass on
  void (*leave)();                   // run first when the screen is left
};
// Rows 1..12 (row 0 unused).
extern ScreenRow g_ScreenRows[kScreenModes + 1];
// Before leaving the train screen: its route edit committed, a stop drag
// cancelled (the train screen sets it).
extern void (*g_TrainScreenCommit)();
// The looping sound the train screen plays (-1 none); stopped on leaving.
extern int32_t g_TrainScreenSound;
// Waits for the campaign disc when its maps are not found (start-up sets
// it); 1 when they are there.
extern int (*g_EnsureCampaignMap)(int campaign);

// Leaves the current screen and opens mode (1-12, or -1 for none); the same
// mode does nothing. With repaintNow the screen is repainted at the end.
void SetScreen(int mode, int repaintNow);
// The record the detail or list screen of mode (2-9) opens on for the
// selection id: a live record (or a negative id) is kept, else the first own
// station or train, the first company or player; 0 when there is none.
int32_t DetailScreenChoice(int mode, int32_t id);
// The window of a mode (null while it does not exist).
Window* ScreenWindow(int mode);
// Counts the windows made for the mode: a new window may come at the
// address of a freed one, so a builder that sets a window up once tells its
// windows apart by this number.
uint32_t ScreenWindowSerial(int mode);
// Removes and destroys every screen window, the main window too (a world
// goes); true when the main window existed.
bool ScreenWindowsDestroy();
// The handler of the current screen; 1 when there is none.
int ScreenHandle(UiMessage* msg);
// The shown screen's loop (the clock's, the campaign panorama's) starts
// again when the effects device was closed and opened since it started (a
// movie with sound closes it, and the loop's voice went with it). Run at
// idle moments.
void ScreenLoopKeep();
// Stops the shown screen's loop for good: it does not start again until a
// screen starts one.
void ScreenLoopStop();
