// Text in boxes: one layout engine both draws and measures rich text, so
// measured and drawn line breaks always agree.
//
// Rich text is Latin-1 with tags: "{" and "}" push and pop the style; "[C"n"]"
// colour n of the text colour list; "[HJL]", "[HJC]", "[HJR]" justification;
// "[ML"n"]", "[MR"n"]" margins; "[N"d"]" digit mode; "[U"d"]" underline
// (1 every line, 2 the last line that fits); "(USEFONT0)" and "(USEFONT1)"
// anywhere draw the whole text in a game font; a newline ends the line.
#pragma once
#include <cstdint>

#include "engine/text/text_style.h"

struct Bitmap;
struct Font;

// Justification: 0 centre, 2 left, 3 right. Vertical alignment: 0 centre, 4
// bottom, anything else top. Boxes are (x, y, w, h); clip corners inclusive.
// Measures instead of drawing while font->measuring is set (then the font
// keeps the line count and widest line). Returns the lines laid out.
int LayoutText(Font* font, Bitmap* bitmap, const char* text, int x, int y, int w, int h, int colourIndex,
               int justification, int verticalAlign, int clipFlag, int clipX0, int clipY0, int clipX1, int clipY1,
               int outline);
void DrawText(Font* font, Bitmap* bitmap, const char* text, int x, int y, int w, int h, int colourIndex,
              int justification, int verticalAlign, int clipFlag, int clipX0, int clipY0, int clipX1, int clipY1,
              int outline);
// The text turned by a quarter inside the box: clockwise for direction 1,
// counter-clockwise otherwise (lines then run down or up the box).
void DrawTextRotated(Font* font, Bitmap* bitmap, const char* text, int x, int y, int w, int h, int colourIndex,
                     int justification, int verticalAlign, int clipFlag, int clipX0, int clipY0, int clipX1,
                     int clipY1, int outline, int direction);

// Lines of the text wrapped at width, with the widest line.
int TextMeasureLines(Font* font, const char* text, int width, int* widest);
// lines x (glyph height + line extra) + (lines - 1) x line gap; 0 for no lines.
int TextMeasureHeight(Font* font, const char* text, int width, int* widest);
// As the two above, after the font tags are taken out.
int TextLineCount(Font* font, const char* text, int width, int* widest);
int TextHeight(Font* font, const char* text, int width, int* widest);
// The widest line, unwrapped.
int TextWidth(Font* font, const char* text);
// The full height of the text wrapped at w; the position it starts at under
// the alignment (horizontal 0 centre, 2 left, other right; vertical 0 centre,
// 1 top, other bottom), its widest line and its height cut to h.
int MeasureTextInBox(Font* font, const char* text, int horizontal, int vertical, int x, int y, int w, int h,
                     int* outX, int* outY, int* outWidest, int* outHeight);
