// The layouts of the message box: "eagled.win" (every style but the help
// box) and "helpd.win" (the help box). Control ids and geometry are what the
// box's code relies on: 101 the text, 102/103/104 the buttons with their
// plates 117/118/119, 109 and 110 the two ornaments (one is hidden), 133 and
// 134 the page arrows, group 108 everything below the text.
// The scenario's end: "winlose.win" (4801 its button, 4802 the movie, 4803
// the end text, 4804 the result's picture) and "hiscore.win" (5101 the
// tables' control, drawn by the game over the background 5100).
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinMessageBoxName = "eagled.win";
inline constexpr const char* kWinHelpBoxName = "helpd.win";
inline constexpr const char* kWinWinLoseName = "winlose.win";
inline constexpr const char* kWinHiscoreName = "hiscore.win";

WinLayout WinMessageBoxLayout();
WinLayout WinHelpBoxLayout();
WinLayout WinWinLoseLayout();
WinLayout WinHiscoreLayout();
