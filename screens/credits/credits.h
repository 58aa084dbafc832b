// The credits roll: "credits2.lng" in pages parted by "[pagebreak]", each
// page scrolling up from below the screen in its own window ("credits.win");
// a key or a press jumps ahead, Escape ends it.
#pragma once
#include <cstddef>
#include <cstdint>

struct Window;
struct UiMessage;

constexpr int kCreditsMaxPages = 40;
constexpr int32_t kCreditsTextControl = 4501;
inline constexpr const char* kCreditsLayout = "credits.win";

// Cuts text (length bytes, a zero after them) into pages in place: each
// marker (any case) becomes the end of a page and the next page starts
// after it and one line break ("\r\n" or "\n"); a marker within the last 15
// bytes ends the text; at most kCreditsMaxPages. Returns the page count.
int CreditsSplitPages(char* text, size_t length, char* pages[kCreditsMaxPages]);

// Runs the credits to their end.
void ShowCredits();
int CreditsProc(Window* window, UiMessage* msg);
void CreditsDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);

// While the roll is open: the page shown, the page count, the scroll
// position (pixels) and the page's height.
int CreditsPage();
int CreditsPageCount();
float CreditsScroll();
int CreditsPageHeight();
