// The layouts of the map editor's settings dialogs, from the control ids
// their code uses:
//   "mapset.win" - the map settings dialog (740 x 520): 3500 the backdrop,
//     3501 the page list (14 rows), 3505 OK, 3506 Cancel, 3507 the title
//     strip drawn by code; the pages are built at (309, 44), 389 x 405.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinMapSettingsName = "mapset.win";

WinLayout WinMapSettingsLayout();
