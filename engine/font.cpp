// A font finds its number and nothing else until glyphs are read.
#include "engine/font.h"

#include <cstdio>

#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"

Font* FontCreate(Font* font, uint32_t itemId) {
  font->number = -1;
  font->glyphs = nullptr;
  for (int n = 0; n <= 10; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "font%d.dat", n);
    if (PackHashName(name) == itemId || PackHashNameAlt(name) == itemId) {
      font->number = n;
      break;
    }
  }
  return font;
}

void FontDestroy(Font* font, int flags) {
  ResRelease(font->glyphs);
  font->glyphs = nullptr;
  if (flags & 1) delete font;
}
