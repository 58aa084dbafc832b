// The status bar of the main screen.
#pragma once

void DrawStatusMoney();
