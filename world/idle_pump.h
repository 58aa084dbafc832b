// Background work of long loops, and the display callbacks of the engine.
#pragma once

void IdlePump();
void OnDisplayModeChanged();
void OnRepaint();
