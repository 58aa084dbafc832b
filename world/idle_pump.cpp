// Least form: no background work yet.
#include "world/idle_pump.h"

void IdlePump() {}
void OnDisplayModeChanged() {}
void OnRepaint() {}
