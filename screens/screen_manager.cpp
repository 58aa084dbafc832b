// The mode is recorded; screen windows come with the screens themselves.
#include "screens/screen_manager.h"

int g_CurrentScreenMode = 0;

void SetScreen(int mode, int) {
  if (mode >= 0) g_CurrentScreenMode = mode;
}

bool ScreenWindowsDestroy() { return false; }
