// The layouts of the company book ("compndtl.win") and the company list
// ("compnlst.win"), with the control ids their screens rely on.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinCompanyBookName = "compndtl.win";
inline constexpr const char* kWinCompanyListName = "compnlst.win";

WinLayout WinCompanyBookLayout();
WinLayout WinCompanyListLayout();
