#include "screens/main/status_bar.h"

void DrawStatusMoney() {}

// Nothing to draw into until the main screen has its status bar.
void DrawStatusDate() {}
void UpdateSpeedGauge() {}
