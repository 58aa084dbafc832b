#include "screens/side_panel.h"

void SidePanelFillStations() {}
void SidePanelFillTrains() {}

// Fills nothing until the side panel's company list exists.
void SidePanelFillCompanies() {}
