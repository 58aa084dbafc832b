// Fonts 0-10, each the pack item "font<n>.dat"; shared through the resource cache.
#pragma once
#include <cstdint>

struct ImageList;

struct Font {
  int number;          // n of "font<n>.dat", -1 when the id matches none
  ImageList* glyphs;   // the glyph image set, held through the resource cache
};

// Finds which font name has the item id and sets the font up from it.
Font* FontCreate(Font* font, uint32_t itemId);
// Releases the glyph set; flags bit 0 also deletes the object.
void FontDestroy(Font* font, int flags);
