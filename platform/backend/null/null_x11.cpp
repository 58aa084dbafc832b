// No X server: the clipboard lives only in the game and the queries fail.
#include "platform/backend/backend_x11.h"

namespace {
int g_Grab = 0;
}

// The functions from here to BackendX11PointerPosition ignore their arguments, so a caller must
// check for 0 before reading an output.
int BackendX11Available() { return 0; }
void BackendX11CatchDisplayLoss() {}
int BackendX11SetEventFilter(BackendNativeEventFilter) { return 0; }
int BackendX11AnswerSelectionRequest(const void*) { return 0; }
int BackendX11StoreClipboard(const char*, size_t) { return 0; }
int BackendX11FetchClipboard(char**, size_t*, uint32_t) { return 0; }
int BackendX11ScreenSize(int*, int*) { return 0; }
int BackendX11WindowGeometry(int*, int*) { return 0; }
int BackendX11WindowPosition(int*, int*) { return 0; }
int BackendX11WindowLooks(char*, size_t, int*) { return 0; }
int BackendX11PointerPosition(int*, int*) { return 0; }
int BackendToggleInputGrab() {
  // Flips between 0 and 1: the first call gives 1, the second 0. Nothing is really grabbed.
  g_Grab = !g_Grab;
  return g_Grab;
}
