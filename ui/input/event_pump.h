// The SDL event pump that every waiting loop of the program calls: backend
// events into the input queue, and a short sleep when nothing came.
#pragma once

void PumpSDLEvents();
