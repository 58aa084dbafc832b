// Right-click hooks of the main screen: the information pop-up, then the help box.
#pragma once

int OpenInfoPopupForControl(int x, int y, int controlId);
void ShowControlHelpBox(int x, int y, const char* helpText);
// The engine information pop-up of a vehicle type with a text, at (x, y) or
// centred for -1, -1.
void OpenEngineInfoPopup(int x, int y, int vehicleType, int flag, const char* text);
