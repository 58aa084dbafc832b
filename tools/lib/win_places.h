// The layout of the map editor's place dialog, from the control ids its code
// uses:
//   "cityset.win" - the place dialog (720 x 470, shown at 130, 98): 3400 the
//     backdrop, 3401 the page list (two owner-drawn rows of 262 x 40), 3407
//     the page area (309, 44)-(698, 449) under the page's controls, 3405 OK
//     and 3406 Cancel.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinPlaceDialogName = "cityset.win";

WinLayout WinPlaceDialogLayout();
