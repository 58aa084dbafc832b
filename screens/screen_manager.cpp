// The mode is recorded and the ambient sounds' quiet time restarts; screen
// windows come with the screens themselves.
#include "screens/screen_manager.h"

#include "sim/ambient_sound.h"

int g_CurrentScreenMode = 0;

void SetScreen(int mode, int) {
  if (mode >= 0) g_CurrentScreenMode = mode;
  AmbientSoundResetTimer();
}

bool ScreenWindowsDestroy() { return false; }
