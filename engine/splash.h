#pragma once

// Shows the splash picture for up to 5000 ms or until a key or mouse button.
void ShowSplashScreen();
