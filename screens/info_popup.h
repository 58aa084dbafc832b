// Right-click hooks of the main screen: the information pop-up, then the help box.
#pragma once

int OpenInfoPopupForControl(int x, int y, int controlId);
void ShowControlHelpBox(int x, int y, const char* helpText);
