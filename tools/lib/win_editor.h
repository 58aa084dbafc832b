// The layouts of the map editor's settings dialogs, from the control ids
// their code uses:
//   "mapset.win" - the map settings dialog (740 x 520): 3500 the backdrop,
//     3501 the page list (14 rows), 3505 OK, 3506 Cancel, 3507 the title
//     strip drawn by code; the pages are built at (309, 44), 389 x 405.
#pragma once
#include "tools/lib/win_writer.h"

//   "eventset.win" - the event settings dialog (740 x 520): 33800 the
//     backdrop, 33801 the page list, 33805 OK, 33806 Cancel; the pages'
//     groups: 33810 the condition and scopes (33824 condition, 33829 once,
//     33830/33831/33884 the scopes, 33904/33905 local only, 33832-33835 the
//     kinds of players and chairmen, 33901 the territory number, 33907-33909
//     the game kinds), 33811 the message modes 33847-33849 with their text
//     groups 33819 (33823), 33820 (33821, 33822) and 33850 (33851-33853),
//     33813 the triggers (pictures 33870-33877, choices 33890-33897), 33812
//     the effects (list 33836, count 33838, clear 33837, lasting and limited
//     33839/33840 with pictures 33841/33842, and group 33845 of the years
//     and months fields 33843/33844), 33887 the note (33886).
inline constexpr const char* kWinMapSettingsName = "mapset.win";
inline constexpr const char* kWinEventSettingsName = "eventset.win";

WinLayout WinMapSettingsLayout();
WinLayout WinEventSettingsLayout();
