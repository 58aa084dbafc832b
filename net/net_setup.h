// Entry to the set-up screen, from start-up and from the network lobby.
#pragma once

// Resets the network-game preset, switches to screen mode 11 and repaints.
void OpenSetupScreen();
