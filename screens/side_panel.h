// The side panel's lists of the main screen.
#pragma once

void SidePanelFillStations();
void SidePanelFillTrains();
void SidePanelFillCompanies();
