// The SDL event pump that every waiting loop of the program calls: backend
// events into the input queue, and a short sleep when nothing came.
#pragma once

void PumpSDLEvents();
// Counts the idle passes from zero again, as at the program's start: the
// short sleeps then fall on the same passes (a headless run that drives its
// own clock).
void EventPumpReset();
