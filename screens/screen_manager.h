// The full-screen modes 1..12 (11 the set-up screen, 12 the campaign).
#pragma once

extern int CurrentScreenMode;

// Leaves the current screen and opens mode (-1 only leaves it).
void SetScreen(int mode, int flag);
