// Network play is not written yet, so there is no network-game preset to
// reset; opening the set-up screen only switches the screen mode.
#include "net/net_setup.h"

#include "screens/screen_manager.h"

void OpenSetupScreen() { SetScreen(11, 0); }
