// The station list screen (mode 6, "statnlst.win"): the local company's
// stations, one row each drawn by the cargo painter.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

enum StationListControl : uint32_t {
  kStationList = 1201,
  kStationListTrains = 1273,
  kStationListCompanies = 1274,
  kStationListPlayers = 1275,
  kStationListMap = 1278,
  kStationListDetail = 1282,
  kStationListLegend = 1283,  // 1283-1286
};

void StationListScreenBuild();
int StationListScreenProc(UiMessage* msg);
// Click callback: the selected station becomes the row's item (0 for none).
void StationListSelect(int index, int item);
// Header callback: legend picture 1283 + k shows frame (n + k) mod 4 + 2.
void StationListHeaderClick(int n, int item);
