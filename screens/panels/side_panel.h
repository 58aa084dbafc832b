// The side panel's lists of the main screen.
#pragma once
#include <cstdint>

void SidePanelFillStations();
void SidePanelFillTrains();
void SidePanelFillCompanies();
void SidePanelFillPlayers();
// Tab 0 stations, 1 trains, 2 players, 3 companies.
void SetSidePanelTab(int32_t tab, int32_t flag);
extern int32_t SidePanelTab;
// Adds the station's row to the station list at the row position.
void SidePanelAddStationRow(int32_t station, int32_t row);
// Selects the object's row in the current list.
void SelectSidePanelItem(int32_t id);
// Makes the station the selected one.
void SelectStation(int32_t id);
// Make the train, company or player the selected one; the side panel's lists
// will show the selection when they exist.
void SelectTrain(int32_t id);
void SelectCompany(int32_t id);
void SelectPlayer(int32_t id);
// The side panel's layout: 0 the tall lists, 1 the short ones.
void SetSidePanelMode(int32_t mode);
extern int32_t SidePanelMode;
