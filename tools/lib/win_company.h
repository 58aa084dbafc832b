// The layouts of the company book ("compndtl.win") and the company list
// ("compnlst.win"), with the control ids their screens rely on.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinCompanyBookName = "compndtl.win";
inline constexpr const char* kWinCompanyListName = "compnlst.win";

WinLayout WinCompanyBookLayout();
WinLayout WinCompanyListLayout();

// The year-end report ("yearend.win", art "yearend.imb"): 34701 the book
// (frame 0 the cover, 1-4 the open pages), 34702 the page drawn by the
// game, 34706 close, 34710 the head ornament (frames 6 and 7), 34711 the
// ribbon (hidden on the cover), 34730-34733 the tab links drawn by the game
// with their hot spots 34740-34743.
inline constexpr const char* kWinYearEndName = "yearend.win";
WinLayout WinYearEndLayout();
