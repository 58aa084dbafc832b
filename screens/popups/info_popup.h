// The information pop-ups of stations, trains, companies, persons, cities
// and map labels, and territories: message boxes in the help style when
// opened from a right press (help non-zero), else OK boxes that close by
// themselves where boxes do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct Window;

void OpenStationPopup(int32_t x, int32_t y, uint32_t station, int32_t help, const char* text);
void OpenTrainPopup(int32_t x, int32_t y, uint32_t train, int32_t help, const char* text);
void OpenCompanyPopup(int32_t x, int32_t y, uint32_t company, int32_t help, const char* text);
void OpenPersonPopup(int32_t x, int32_t y, uint32_t player, int32_t help, const char* text);
// A manager row 0..39 of the manager table; any other opens nothing.
void OpenManagerPopup(int32_t x, int32_t y, uint32_t manager, int32_t help, const char* text);
void OpenCityLabelPopup(int32_t x, int32_t y, uint32_t city, int32_t help, const char* text);
void OpenTerritoryPopup(int32_t x, int32_t y, uint32_t territory, int32_t help);

#include "screens/popups/engine_panel.h"

// The texts the pop-ups show, for the painters and the tests.
std::string TrainPopupTitle(uint32_t train);
std::string CompanyPopupBody(uint32_t company);
std::string PersonPopupBody(uint32_t player);
std::string CityPopupText(uint32_t city);
// The manager's biography and bonuses laid out for a box w pixels wide.
std::string ManagerPopupBody(uint32_t manager, int width);
// For the selected company; without a live one, only the name.
std::string TerritoryPopupText(uint32_t territory);
// Text 2489 + the standing's thousands, 0..9.
int TerritoryStandingText(int32_t standing);

// The subject of each kind while its box is open (-1 none).
extern int32_t g_ManagerPopupSubject;
extern int32_t g_StationPopupSubject, g_TrainPopupSubject, g_CompanyPopupSubject, g_PersonPopupSubject;
