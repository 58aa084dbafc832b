// The chat window "chat.win": a transparent window over the top of the map
// with the chat text area 4900 (the last lines, on a shaded band) and the
// edit line 4901 under it. One table of the controls' ids, classes,
// positions and styles.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinChatName = "chat.win";

WinLayout WinChatLayout();
