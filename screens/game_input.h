// The game's top-level message handling: the default handler that sees what no
// window consumed, and the dispatch to the current screen.
#pragma once
#include "ui/ui_message.h"

int GameKeyHandler(UiMessage* msg);
// Gives saving and loading their message box, tool reset and editor flag.
void InstallFileNotices();
// Idle messages run the frame tick; the quit message goes to HandleQuitMessage.
int DispatchGameEvent(UiMessage* msg);
