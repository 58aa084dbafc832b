// X11 services past SDL: the clipboard (cut buffer 0 of the root window and
// the PRIMARY selection), screen, window and pointer queries, and the input
// grab. Every call answers 0 when the display is not X11.
#pragma once
#include <cstddef>
#include <cstdint>

// 1 when the display is X11.
int BackendX11Available();

// Makes the loss of the display connection (a logout, a killed server) end
// the process at once from whichever thread meets it: what stdio holds is
// written, the loss is said on standard error, and the process ends with
// status 1 without running exit handlers, so nothing that lives as long as
// the process is freed by two threads at once. BackendInit calls it with
// video; on another backend it does nothing.
void BackendX11CatchDisplayLoss();

// Called on the event thread with each native event; returns 1 to keep it.
typedef int (*BackendNativeEventFilter)(const void* nativeEvent);
// Switches on window-manager events and filters every event through f.
int BackendX11SetEventFilter(BackendNativeEventFilter f);
// Answers a selection request carried by the native event from cut buffer 0;
// 1 when the event was a selection request.
int BackendX11AnswerSelectionRequest(const void* nativeEvent);

// Stores the bytes in cut buffer 0 and makes the program's window the owner
// of PRIMARY. 0 when not on X11 or when the text is too large for one request.
int BackendX11StoreClipboard(const char* bytes, size_t length);
// Reads PRIMARY from a foreign owner (waiting at most timeoutMs for its
// answer), or else cut buffer 0. 1 with a malloc'd copy (the caller frees it)
// when a STRING was found.
int BackendX11FetchClipboard(char** bytes, size_t* length, uint32_t timeoutMs);

int BackendX11ScreenSize(int* width, int* height);
int BackendX11WindowGeometry(int* width, int* height);
int BackendX11WindowPosition(int* x, int* y);
// The title of the program's window as the server holds it (empty when it has
// none) and whether the window has an icon.
int BackendX11WindowLooks(char* title, size_t size, int* hasIcon);
int BackendX11PointerPosition(int* x, int* y);

// Turns the input grab on when it is off and off otherwise; the new mode
// (1 on, 0 off).
int BackendToggleInputGrab();
