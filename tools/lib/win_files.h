// The layouts of the file windows, from the control ids their code uses:
//   "filerq.win" - the file requester (562 x 572): 401 the list of titles,
//     405 the name field (30 characters), 406 and 410 accept, 407 and 411
//     close, 408 the 117 x 117 thumbnail, 409 the description, 412 the map
//     size;
//   "fileopt.win" - the file menu (456 x 648): 501 load, 502 save, 503 leave
//     to the start menu, 504 quit, 505 resume, 506 restart the scenario (in
//     a campaign: back to the campaign screen), 507 the briefing again;
//   "settings.win" - the settings dialog (760 x 560): 34900 the tab list,
//     34901 close, 34902 apply, groups 34903-34905 of the three tabs with
//     the toggles, radio buttons, sliders (value labels one id below
//     them) and the preset list, 34850-34861 the sliders' names.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinFileRequesterName = "filerq.win";
inline constexpr const char* kWinFileMenuName = "fileopt.win";
inline constexpr const char* kWinSettingsName = "settings.win";

WinLayout WinFileRequesterLayout();
WinLayout WinFileMenuLayout();
WinLayout WinSettingsLayout();
