// Least form: no network-game preset yet.
#include "net/net_setup.h"

#include "screens/screen_manager.h"

void OpenSetupScreen() { SetScreen(11, 0); }
