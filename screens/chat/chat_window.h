// The chat window "chat.win": the text area 4900 that shows the last chat
// lines over the screen and the edit line 4901 a line is typed in. An open
// network session keeps it (the model's notifications open and close it);
// without one it is loaded only while a line is typed.
#pragma once

struct Window;

inline constexpr const char* kChatLayoutName = "chat.win";

// The session's window: loaded when a session opens, removed when it closes.
void ChatWindowOpen();
void ChatWindowClose();
Window* ChatWindow();

// The chat key: asks for a line and sends it to the other players, or runs
// it as typed commands in a game alone; 0 (nothing asked) on the set-up and
// campaign screens.
int ChatWindowRun();
