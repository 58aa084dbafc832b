// The layout of the main window, "mainwin.win": the map view, the toolbars
// of a game and of free-edit (groups 332 and 295), the tool indicators, the
// compass and view buttons, the speed gauge, the status bar's date and
// money, the info panel, the small view, the overview map, the side
// panel's tabs and lists, the frame pictures 333-336 whose image set
// the frame mode chooses, and the hot spots at the screen's edges that
// scroll the map view. Ids, classes and positions are what the main
// screen's code relies on; the texts are the controls' hover help.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinMainWindowName = "mainwin.win";
// The eight edge hot spots, by direction clockwise from up.
inline constexpr uint16_t kEdgeScrollFirst = 240;

WinLayout WinMainWindowLayout();
