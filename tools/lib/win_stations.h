// The layouts of the station screens, from the control ids their code uses:
//   "statndtl.win" - the station detail screen (1024 x 768): 600 the
//     backdrop, 601 the name field (30 characters), 602 improve, 673-679
//     the screen buttons, 680 the cargo panel; the pictures 620-649 are made
//     at run time on the stage (0, 0)-(1024, 480);
//   "statnlst.win" - the station list (1024 x 768): 1200 the backdrop, 1201
//     the list (rows of 980 x 124), 1273-1275, 1278, 1282 the buttons,
//     1283-1286 the legend;
//   "buildbuy.win" - the improvement window (500 x 620): 3300 the backdrop,
//     3301 the list (7 rows), 3305 buy, 3306 cancel, 3307 the information
//     area (from 50 down: its texts sit 220 and 360 pixels below its top),
//     3308 the highlighted improvement's picture.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinStationDetailName = "statndtl.win";
inline constexpr const char* kWinStationListName = "statnlst.win";
inline constexpr const char* kWinStationBuyName = "buildbuy.win";

WinLayout WinStationDetailLayout();
WinLayout WinStationListLayout();
WinLayout WinStationBuyLayout();
