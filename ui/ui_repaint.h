// Deferred repainting of the screen.
#pragma once
#include <cstdint>

// While above 0, repaints are deferred; long operations raise it on entry and
// lower it on exit.
extern int32_t RepaintHoldCount;

// Repaints the dirty areas and presents them, unless repaints are held.
void UiUpdateScreen(int hookFlag, int invalidateAll);
