// Copy and paste of text through the X server, and a few X11 queries. Away
// from X11 the clipboard stays inside the game and the queries answer 0.
#pragma once

// Main thread, after the display is open: answer other programs' requests
// for the copied text.
void jorv_enable_selection_events();
// SDL's event filter (event thread): answers selection requests; keeps every event.
int jorv_selection_filter(const void* nativeEvent);

void jorv_clipboard_copy(const char* text);
// Never null; valid until the next copy or paste.
const char* jorv_clipboard_paste();
// How long a paste waits for another program's answer.
constexpr unsigned kJorvPasteWaitMs = 1000;

int jorv_screen_size(int* width, int* height);
int jorv_window_geometry(int* width, int* height);
int jorv_window_position(int* x, int* y);
int jorv_pointer_position(int* x, int* y);
int jorv_toggle_input_grab();
