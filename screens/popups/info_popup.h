// The vehicle type pop-up.
#pragma once

// The engine information pop-up of a vehicle type with a text, at (x, y) or
// centred for -1, -1.
void OpenEngineInfoPopup(int x, int y, int vehicleType, int flag, const char* text);
