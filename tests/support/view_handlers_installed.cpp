// Test programs that link the whole game run with the presentation's handlers
// installed, as the program installs them at start-up.
#include "screens/view_handlers.h"

namespace {
const bool g_ViewHandlersInstalled = (InstallViewHandlers(), true);
}  // namespace
