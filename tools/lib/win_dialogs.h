// The layouts of the message box: "eagled.win" (every style but the help
// box) and "helpd.win" (the help box). Control ids and geometry are what the
// box's code relies on: 101 the text, 102/103/104 the buttons with their
// plates 117/118/119, 109 and 110 the two ornaments (one is hidden), 133 and
// 134 the page arrows, group 108 everything below the text.
// The scenario's end: "winlose.win" (4801 its button, 4802 the movie, 4803
// the end text, 4804 the result's picture) and "hiscore.win" (5101 the
// tables' control, drawn by the game over the background 5100).
// The movie windows: "smackwi4.win" (a movie behind the other windows),
// "smackwi2.win" (a modal movie on a windowed display, 1024 x 768) and
// "smackwin.win" (a modal movie on a 640 x 480 display), each with the movie
// 4101 and the frame 4103 that the game draws. The credits: "credits.win",
// the whole screen with the text control 4501 that the game draws.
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

inline constexpr const char* kWinMovieNames[3] = {"smackwi4.win", "smackwi2.win", "smackwin.win"};
// Layout k of kWinMovieNames.
WinLayout WinMovieLayout(int k);
inline constexpr const char* kWinCreditsName = "credits.win";
WinLayout WinCreditsLayout();
