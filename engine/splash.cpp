// Returns at once: the splash picture is shown once bitmaps can be drawn.
#include "engine/splash.h"

void ShowSplashScreen() {}
