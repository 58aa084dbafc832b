// The layouts of the message box: "eagled.win" (every style but the help
// box) and "helpd.win" (the help box). Control ids and geometry are what the
// box's code relies on: 101 the text, 102/103/104 the buttons with their
// plates 117/118/119, 109 and 110 the two ornaments (one is hidden), 133 and
// 134 the page arrows, group 108 everything below the text.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinMessageBoxName = "eagled.win";
inline constexpr const char* kWinHelpBoxName = "helpd.win";

WinLayout WinMessageBoxLayout();
WinLayout WinHelpBoxLayout();
