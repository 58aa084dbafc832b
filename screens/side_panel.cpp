#include "screens/side_panel.h"

void SidePanelFillStations() {}
void SidePanelFillTrains() {}

// Fills nothing until the side panel's company list exists.
void SidePanelFillCompanies() {}
void SidePanelFillPlayers() {}

// The tab is remembered for when the side panel exists.
int32_t SidePanelTab = 0;
void SetSidePanelTab(int32_t tab, int32_t) { SidePanelTab = tab; }

// Adds no row until the side panel's station list exists.
void SidePanelAddStationRow(int32_t, int32_t) {}
