// Chat lines of a network game.
#pragma once
#include <cstdint>

// State of the chat display, cleared at start-up.
extern int32_t g_ChatStateWords[6];

// Removes every chat line.
void ChatClear();
// Drops the chat lines older than 14000 ms.
void ChatExpireLines(int redraw);
// The wrecks-off switch of a typed chat command or the start-up switch: in a
// game of at most one player trains almost never have incidents.
extern int32_t g_WrecksOff;

// Shows a chat line of another player (message 4). No chat lines are kept
// yet, so the line is not shown.
void NetShowChatLine(int32_t sender, const char* text);

// Opens the chat window for a line to the other players; non-zero when it
// took the key. No chat window is built yet, so nothing takes it.
int ChatWindowRun();
