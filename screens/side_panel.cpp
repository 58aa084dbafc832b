#include "screens/side_panel.h"

void SidePanelFillStations() {}
void SidePanelFillTrains() {}
