// The side panel of the main screen: four lists (the current company's
// stations and trains, the companies and the players in play), one shown at
// a time by its tab, short (at most 4 rows) or tall.
#pragma once
#include <cstdint>

struct ListBox;

void SidePanelFillStations();
void SidePanelFillTrains();
void SidePanelFillCompanies();
void SidePanelFillPlayers();
// Tab 0 stations, 1 trains, 2 players, 3 companies; again only with force.
void SetSidePanelTab(int32_t tab, int32_t force);
extern int32_t SidePanelTab;
// A new station of the current company: the station list is filled again.
void SidePanelAddStationRow(int32_t station, int32_t row);
// Selects the object in the list of the current tab.
void SelectSidePanelItem(int32_t id);
// The panel's own selections (0 or less none), apart from the detail
// screens' selections.
extern int32_t SidePanelStation, SidePanelTrain, SidePanelCompany, SidePanelPlayer;
// Select the row and show a station, or a train on the map, in the info
// panel; 0 or less selects no row.
void SelectStation(int32_t id);
void SelectTrain(int32_t id);
// Select the row; the same id again does nothing.
void SelectCompany(int32_t id);
void SelectPlayer(int32_t id);
// 0 short lists, 1 tall; the working ids move to the lists of that height.
void SetSidePanelMode(int32_t mode);
extern int32_t SidePanelMode;
// Registers the row painters and callbacks on both lists of each tab and
// gives the working ids to the lists of the current height (a new window).
void SidePanelWindowBuilt();

// List callbacks.
void OnStationListClick(int row, int item);
void OnTrainListClick(int row, int item);
void OnCompanyListClick(int row, int item);
void OnPlayerListClick(int row, int item);
void OverviewCompanySelect(int row, int item);
void SidePanelAddTrainRowIcon(ListBox* list, int row, int train, int x, int y, int w, int h);
void ClearListItemControls(ListBox* list, int row, int item);
