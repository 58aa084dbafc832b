// Drawing helpers the pop-ups and the newspaper share: a frame of an image
// set, and rich text in a game font, both clipped to a box on the screen.
#pragma once
#include <cstdint>

struct Font;
struct ImageList;

// Image frame of the set with its drawing position at (x, y), clipped to the
// box (x0, y0, w, h); nothing for a missing set or frame.
void PopupDrawFrame(ImageList* set, int frame, int x, int y, int x0, int y0, int w, int h, int colourTable = 16,
                    int level = 0);
// The width and height of a frame (0 when missing).
int PopupFrameWidth(ImageList* set, int frame, int level = 0);
int PopupFrameHeight(ImageList* set, int frame, int level = 0);
// The number of frames of a set (0 when missing).
int PopupFrameCount(ImageList* set);
// Text in the box through font number n (justification 0 centre, 2 left, 3
// right; top-aligned), clipped to the box; the height the text took. Colour
// 0 (body) and 1 (titles) are drawn in the dark inks 3 and 13.
int PopupDrawText(int fontNumber, const char* text, int x, int y, int w, int h, int colour, int justify = 0);
// The height of the text wrapped at w in font n, and its line count.
int PopupTextHeight(int fontNumber, const char* text, int w);
int PopupTextLines(int fontNumber, const char* text, int w);
// The first letter upper-cased (Latin-1), into out.
void PopupCapitalised(const char* in, char* out, unsigned size);
