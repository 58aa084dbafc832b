// The full-screen modes 1..12 (11 the set-up screen, 12 the campaign).
#pragma once
#include <cstdint>

extern int g_CurrentScreenMode;

// Leaves the current screen and opens mode (-1 only leaves it).
void SetScreen(int mode, int flag);
// Removes and destroys the main-screen window and the other screen windows
// that exist; true when the main-screen window existed.
bool ScreenWindowsDestroy();
