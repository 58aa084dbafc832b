// The station cargo painter shared by the station screens, the train screen,
// the side panel and the station pop-up, with its layout switch.
#pragma once

// 0 the station screens, 1 the compact rows, 2 the pop-up.
extern int g_StationCargoLayout;
void PaintStationCargoText(int id, int row, int b, int station, int x, int y, int w, int h, int d);
