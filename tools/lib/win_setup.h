// The layout of the set-up screen, "setupo.win": the start menu and the
// network lobby in one window of 1024 x 768. Control ids, classes, groups,
// positions and captions come from one table; the set-up screen's code
// relies on the ids (groups 3100-3126, page buttons 3130-3199, lobby
// controls 3201-3293, the file list 401-412 of the set-up's file choice).
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinSetupName = "setupo.win";
inline constexpr const char* kArtSetupSetName = "setupb.imb";

// Frames of "setupb.imb" the layout names (art_setup.cpp draws them).
enum ArtSetupFrame : int {
  kSetupBackground = 0,        // 1024 x 768
  kSetupMenuButton = 1,        // 200 x 40, 2 pressed
  kSetupActionButton = 3,      // 170 x 34, 4 pressed
  kSetupSmallButton = 5,       // 30 x 30, 6 pressed
  kSetupLamp = 7,              // 16 x 16 preset lamp, 8 lit
  kSetupPresetButton = 9,      // 80 x 30, 10 pressed 
  kSetupCampaignPicture = 11,  // 200 x 120
  kSetupFrameCount = 12,
};

WinLayout WinSetupLayout();
