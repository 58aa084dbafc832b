// The newspaper's layout "paper.win": 4200 the sheet, 4201 the masthead,
// 4202/4203 older and newer story, 4204 close, 4206 the page the story is
// painted on, 4207 the paper's name, 4208 the date.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinNewspaperName = "paper.win";

WinLayout WinNewspaperLayout();
