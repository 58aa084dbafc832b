// Test programs that link the whole game run with the presentation's handlers,
// the engine's resource kinds and the event pump installed, as the program
// installs them at start-up.
#include "engine/core/engine.h"
#include "engine/resource_kinds.h"
#include "screens/main/view_handlers.h"
#include "ui/input/event_pump.h"
#include "world/state/idle_pump.h"

namespace {
const bool g_ViewHandlersInstalled = (InstallViewHandlers(), InstallResourceKinds(), g_IdlePumpInput = PumpSDLEvents,
                                      EngineEventPumpHook = PumpSDLEvents, true);
}  // namespace
