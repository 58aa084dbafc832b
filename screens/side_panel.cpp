#include "screens/side_panel.h"

#include "world/state/selections.h"

void SidePanelFillStations() {}
void SidePanelFillTrains() {}

// Fills nothing until the side panel's company list exists.
void SidePanelFillCompanies() {}
void SidePanelFillPlayers() {}

// The tab and the selection are remembered for when the side panel exists.
int32_t SidePanelTab = 0;
void SetSidePanelTab(int32_t tab, int32_t) { SidePanelTab = tab; }

// Adds no row until the side panel's station list exists.
void SidePanelAddStationRow(int32_t, int32_t) {}
void SelectSidePanelItem(int32_t) {}
void SelectStation(int32_t id) { g_SelectedStationId = id; }
