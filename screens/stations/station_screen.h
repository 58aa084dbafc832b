// The station detail screen (mode 2, "statndtl.win"): one station of the
// local company as a layered picture, its name, its cargo panel and the
// buttons to improve it, step through the company's stations and switch
// screens. The screen draws a display copy of the station's bits and never
// writes the station: renames and purchases go out as game commands.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// Control ids of "statndtl.win".
enum StationScreenControl : uint32_t {
  kStationNameField = 601,
  kStationBuyButton = 602,
  kStationBackground = 620,
  kStationPictureBase = 621,  // + bit
  kStationTrainButton = 673,
  kStationCompanyButton = 674,
  kStationPlayerButton = 675,
  kStationPreviousButton = 676,
  kStationNextButton = 677,
  kStationMapButton = 678,
  kStationListButton = 679,
  kStationCargoPanel = 680,
};
// The longest name the field takes (the rename command carries 31 bytes).
constexpr int kStationNameMax = 30;

// The bits the screen shows for the selected station (the display copy
// before the picture bits are derived); 0 without a station.
extern uint32_t g_StationShownBits;

// Screen 2's on-show builder and handler (0 consumed, 1 pass on).
void StationScreenBuild();
int StationScreenProc(UiMessage* msg);
// Selects a station other than the selected one and rebuilds the screen.
void StationScreenSelect(int32_t station);
// Shows improvement bits of the shown station being bought: the purchase
// sound and a dissolve to the new picture (a plain repaint with transitions
// off). Only the display copy changes.
void AddStationBuilding(uint32_t bits);
// Background then buildings; the building pictures alone.
void StationScreenShowPictures();
void StationScreenShowBuildings();
