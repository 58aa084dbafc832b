// Network play is not written yet, so there is no network-game preset to
// reset; opening the set-up screen only switches the screen mode.
#include "net/net_setup.h"
#include "world/state/view_notify.h"


void OpenSetupScreen() { g_ViewNotify.SetScreen(11, 0); }
