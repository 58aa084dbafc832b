/*
 * Keeps one heap copy of the clipboard text and exchanges it with other programs through the X11
 * backend. A copy is stored here first and then offered to the backend; a paste asks the backend
 * and falls back on the kept text.
 */
#include "platform/port/jorv_clipboard.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/backend_x11.h"

namespace {
char* g_Clipboard = nullptr;

// Takes ownership of text, which must come from malloc; the old block is freed, and pointers
// handed out by earlier pastes end with it.
void Keep(char* text) {
  std::free(g_Clipboard);
  g_Clipboard = text;
}
}  // namespace

void jorv_enable_selection_events() { BackendX11SetEventFilter(jorv_selection_filter); }

int jorv_selection_filter(const void* nativeEvent) {
  BackendX11AnswerSelectionRequest(nativeEvent);
  return 1;
}

void jorv_clipboard_copy(const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  // Out of memory, the former text stays in place.
  if (!copy) return;
  std::memcpy(copy, text, n + 1);
  Keep(copy);
  BackendX11StoreClipboard(g_Clipboard, n);
}

const char* jorv_clipboard_paste() {
  char* bytes = nullptr;
  size_t length = 0;
  if (BackendX11FetchClipboard(&bytes, &length, kJorvPasteWaitMs)) Keep(bytes);
  if (!g_Clipboard) g_Clipboard = static_cast<char*>(std::calloc(1, 1));
  return g_Clipboard ? g_Clipboard : "";
}

int jorv_screen_size(int* width, int* height) { return BackendX11ScreenSize(width, height); }
int jorv_window_geometry(int* width, int* height) { return BackendX11WindowGeometry(width, height); }
int jorv_window_position(int* x, int* y) { return BackendX11WindowPosition(x, y); }
int jorv_pointer_position(int* x, int* y) { return BackendX11PointerPosition(x, y); }
int jorv_toggle_input_grab() { return BackendToggleInputGrab(); }
