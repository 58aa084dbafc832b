// What the page-style screens draw their pages with: the page font (font 7),
// the page-turn sound, and an image of one of the screens' sets placed on a
// page.
#pragma once
#include <cstdint>

struct Bitmap;
struct Font;
struct ImageList;

Font* CompanyPageFont();
void CompanyPageSound();
// The image's frame at (x, y) of the page, clipped to it.
void CompanyPageImageAt(Bitmap* page, ImageList* set, int32_t n, int x, int y);
// The same, centred in the box (x, y, w, h).
void CompanyPageImageCentred(Bitmap* page, ImageList* set, int32_t n, int x, int y, int w, int h);
