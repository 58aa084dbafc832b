/*
 * Gives the status bar's money display an empty body that draws nothing.
 */
#include "screens/status_bar.h"

void DrawStatusMoney() {}
