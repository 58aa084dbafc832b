// The game's top-level message handling: the default handler that sees what no
// window consumed, and the dispatch to the current screen.
#pragma once
#include "ui/ui_message.h"

int GameKeyHandler(UiMessage* msg);
// Gives saving and loading their message box, tool reset and editor flag.
void InstallFileNotices();
// What the windows left: an ended scenario first, a finished movie window
// closed, the frame tick on idle messages, the quit message to HandleQuitMessage, then the current screen.
int DispatchGameEvent(UiMessage* msg);
// The quit message (code 1): nothing to do, 0.
int HandleQuitMessage(int value);
// The display keys (screenshots, display switches) seen before routing:
// 0 when the key was one and is consumed, 1 to pass the message on.
int HandleDisplayKeys(UiMessage* msg);
