// The campaign screen's window ("campaign.win"): the panorama's two strips
// 4701 (upper) and 4702 (lower), drawn by the game, and the scroll arrows,
// pictures 4705 (left) and 4706 (right) under their hot spots 4703 (moving
// left, direction 1) and 4704 (moving right, direction 2). The columns,
// rows, goals, links and the board are the game's own controls (ids
// 36000-36299), made for the part of the panorama in view.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinCampaignName = "campaign.win";
WinLayout WinCampaignLayout();
