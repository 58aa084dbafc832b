// The information pop-ups of the game's objects, opened beside (x, y) (x of
// -1: centred); help non-zero opens the help style that closes with the
// button's release, else an OK box with a time-out. text: the box's own text.
#pragma once
#include <cstdint>

void OpenStationPopup(int32_t x, int32_t y, uint32_t station, int32_t help, const char* text);
void OpenTrainPopup(int32_t x, int32_t y, uint32_t train, int32_t help, const char* text);
void OpenCompanyPopup(int32_t x, int32_t y, uint32_t company, int32_t help, const char* text);
void OpenPersonPopup(int32_t x, int32_t y, uint32_t player, int32_t help, const char* text);
void OpenManagerPopup(int32_t x, int32_t y, uint32_t manager, int32_t help, const char* text);
void OpenCityLabelPopup(int32_t x, int32_t y, uint32_t city, int32_t help, const char* text);
void OpenTerritoryPopup(int32_t x, int32_t y, uint32_t territory, int32_t help);
// The vehicle type pop-up of a train unit's vehicle type.
void OpenEngineInfoPopupForItem(int32_t x, int32_t y, uint32_t unit, int32_t help, const char* text);
