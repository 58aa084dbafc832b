// The start-up picture over the set-up screen.
#pragma once
#include <cstdint>

constexpr uint32_t kSplashWaitMs = 5000;

// Shows "splash.bmp" centred for up to 5000 ms or until a key or mouse
// button; returns at once when the picture is missing or unreadable.
void ShowSplashScreen();
