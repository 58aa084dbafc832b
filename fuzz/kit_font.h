// The kit's fonts for the fuzz targets that draw text: each glyph set as
// the data kit draws it, over a made-up shade table.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/text/font.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "tools/lib/art_ui.h"

namespace cdv_fuzz {

constexpr int kFonts[] = {1, 2, 3, 7, 9};

inline ShadeTable* Table() {
  static ShadeTable t;
  static bool made = false;
  if (!made) {
    uint8_t bytes[4 + 35 + 512] = {1};
    std::memset(bytes + 4, 0, 35);
    for (int i = 0; i < 512; ++i) bytes[39 + i] = static_cast<uint8_t>(i * 37);
    char error[160];
    ShadeTableDecode(&t, bytes, sizeof bytes, error, sizeof error);
    made = true;
  }
  return &t;
}

inline void UseTable(ImageList* list) {
  for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = Table();
}

// Slot 0-4 of kFonts.
inline Font* KitFont(int slot) {
  static Font fonts[5];
  static ImageList lists[5];
  static bool made[5];
  if (!made[slot]) {
    const std::string bytes = ArtFontGlyphSet(kFonts[slot]);
    char error[200];
    ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &lists[slot],
                    error, sizeof error);
    UseTable(&lists[slot]);
    FontInit(&fonts[slot], kFonts[slot], &lists[slot]);
    made[slot] = true;
  }
  return &fonts[slot];
}

}  // namespace cdv_fuzz
