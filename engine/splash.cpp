// Least form: no splash picture is shown yet, which returns at once.
#include "engine/splash.h"

void ShowSplashScreen() {}
