// The main screen's presses and list clicks on its panels: the train rows'
// run-mode icons, the info panel's pages and lock, the four lists.
#pragma once

struct UiMessage;

// The handler's answer (0 consumed, 1 passed on), or -1 when the press is
// not on a panel.
int PanelPressed(UiMessage* msg);
