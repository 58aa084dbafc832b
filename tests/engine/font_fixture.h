// Fonts for the text tests: the data kit's glyph set of a font number,
// decoded and shown through a colour table whose index 1 (the glyph outline)
// is near black.
#pragma once
#include <string>

#include "engine/text/font.h"
#include "engine/text/font_table.h"
#include "tests/engine/image_fixture.h"
#include "tools/lib/art_ui.h"

namespace cdv_test {

inline uint16_t OutlineColour(uint32_t t, int i) { return i == 1 ? 0x0421 : TestColour(t, i); }

// Decode after UseFormat: the colour table is converted for the current format.
struct OwnedFont {
  ImageList list{};
  ShadeTable table{};
  Font font{};
  std::string why;
  explicit OwnedFont(int number) {
    uint8_t map[35];
    for (int i = 0; i < 35; ++i) map[i] = 255;
    map[16] = 0;
    const std::string tableBytes = ShadeItemBytes(1, map, OutlineColour);
    char error[200] = "";
    ShadeTableDecode(&table, reinterpret_cast<const uint8_t*>(tableBytes.data()),
                     static_cast<uint32_t>(tableBytes.size()), error, sizeof error);
    if (number >= 1 && number < kFontCount) {
      const std::string bytes = ArtFontGlyphSet(number);
      if (!ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &list,
                           error, sizeof error))
        why = error;
      for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = &table;
    }
    FontInit(&font, number, list.imageCount ? &list : nullptr);
  }
  ~OwnedFont() {
    for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = nullptr;
    ImageListDestroy(&list, 0);
    ShadeTableFreeData(&table);
  }
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;
  Font* operator->() { return &font; }
  Font* get() { return &font; }
};

}  // namespace cdv_test
