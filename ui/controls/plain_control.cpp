/*
 * Forwards every message to ControlHandleMessage and leaves its area unpainted.
 */
#include "ui/controls/plain_control.h"

int PlainControl::HandleMessage(UiMessage* msg) { return ControlHandleMessage(this, msg); }
void PlainControl::Draw() {}
