// The win/lose window shown when a scenario ends.
#pragma once
#include <cstdint>

// What the window was asked to show last.
struct WinLoseShown {
  int32_t count;
  int32_t result;
  char text[256];
};
extern WinLoseShown g_WinLoseShown;

// Shows the end text with the picture and movie of the result (movie 10 for
// a win, 11 for a loss) and waits for its button: the presentation's window
// (the view notification); without one the text and result are only
// recorded and the call returns at once.
void WinLoseShow(const char* text, int32_t result);
// The window's handler over the message's eight words {code, a, b, c, d, x,
// y, source}: runs a game tick so the world goes on under the window; a
// click (203) on the button 4801 becomes the end of the modal loop (201).
// Always 1.
int WinLoseWindowProc(int32_t* message);
