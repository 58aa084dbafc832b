// The status bar of the main screen.
#pragma once
#include <cstdint>

void DrawStatusMoney();
void DrawStatusDate();
// Positions the speed gauge for the current game speed.
void UpdateSpeedGauge();
