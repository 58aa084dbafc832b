// Least form: the mode is recorded; no screen windows yet.
#include "screens/screen_manager.h"

int CurrentScreenMode = 0;

void SetScreen(int mode, int) {
  if (mode >= 0) CurrentScreenMode = mode;
}
