// Underlined text links drawn on the pages of the page-style screens (the
// company book, the player's pages, the stock market, the year-end report,
// the campaign): each link is drawn into the page bitmap and gets one hot
// spot of its own id on the owning screen's window, made the first time the
// link is drawn in a page view and kept until the screen deletes its page
// controls.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

struct Bitmap;
struct Font;
struct Window;

// Which page is being drawn while AddPageTextLink runs: 0 and 1 the company
// book's left and right pages, 2 and 3 the player screen's, 4 the stock
// market's, 5 the year-end report's, 6 the campaign screen's; -1 none.
extern int32_t PageLinkOwner;
// The link under the pointer (its id), -1 for none; drawn in colour 8.
extern int32_t HoveredPageLink;

constexpr int kPageLinkOwners = 7;

// What a page-style screen tells the links: its window (null while it is
// not open) and its hover procedure. Owners 0 and 1 are the company book's;
// an owner without a hover procedure gets PageTextLinkHoverAny.
struct PageLinkOwnerRow {
  Window* (*window)();
  ControlHoverCallback hover;
};
void PageLinkOwnerSet(int owner, PageLinkOwnerRow row);
// The owning screen's window of the current PageLinkOwner; null for none.
Window* PageLinkWindow();

// A blank white page of w x h in the screen's pixel depth, for a page view
// to compose before it is copied to the screen.
void PageBitmapCreate(Bitmap* page, int w, int h);

// Entering a link makes it the hovered one; leaving clears only the hovered
// one (a leave of another link changes nothing). True when the hovered link
// changed.
bool PageLinkTrackHover(int id, int entering);

// Draws "[C7][U1]" text (or "[C8][U1]" while hovered) into the box (x, y, w,
// h) of the page with the justifications (0 centre, 2 left, 3 right; 0
// centre, 4 bottom, else top) and makes the link's hot spot at the text's
// screen place (origin + page position), with the tool tip as its status
// text when not empty. Returns the hot spot (null without a window).
Control* AddPageTextLink(Font* font, Bitmap* page, const char* text, int originX, int originY, int x, int y, int w,
                         int h, int hJustify, int vJustify, const char* toolTip, int32_t id);

// The company book's hover procedure: entering a link makes it the hovered
// one, leaving the hovered one clears it; both redraw the book's pages.
void PageTextLinkHover(int id, int wasHovered, int entering, int x, int y, int, int);
// The same for any other owner: its whole window is redrawn.
void PageTextLinkHoverAny(int id, int wasHovered, int entering, int x, int y, int, int);
