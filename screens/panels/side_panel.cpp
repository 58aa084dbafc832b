#include "screens/panels/side_panel.h"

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

// Until the side panel's lists exist, selecting keeps the selection and
// switching the layout keeps the layout.
void SelectTrain(int32_t id) { g_SelectedTrainId = id; }
void SelectCompany(int32_t id) { g_SelectedCompanyId = id; }
void SelectPlayer(int32_t id) { g_SelectedPlayerId = id; }
int32_t SidePanelMode = 0;
void SetSidePanelMode(int32_t mode) { SidePanelMode = mode; }
