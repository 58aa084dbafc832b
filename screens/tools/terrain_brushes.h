// The raise-area drag of the map editor: after a press the pointer's
// vertical movement over the main view raises (up) or lowers (down) the
// area around the pressed cell. The drag runs inside the main screen's own
// message flow, so anything that ends a button press ends it: the release
// (wherever it happens), a move without the button held, the pointer leaving
// the view, a change of tool or the screen closing. A release that never
// arrives cannot hang the game.
#pragma once
#include <cstdint>

struct UiMessage;

// On the press (mode 1): starts the drag on the pressed cell; nothing when no
// cell is under the pointer. On a later pointer move: applies the brush for
// the vertical movement since the last one, or ends the drag when the
// button is no longer held.
void RaiseAreaDrag(UiMessage* msg);
bool RaiseDragActive();
void RaiseDragEnd();
// The strength of a vertical move at a view zoom: moving up raises.
int32_t RaiseDragStrength(int32_t lastY, int32_t y, int32_t zoom);
