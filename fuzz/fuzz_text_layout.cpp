// Random rich text laid out, measured and drawn: the first bytes pick the
// font, box and alignment, the rest up to a zero byte is the text. After the
// zero, any bytes are read as a glyph set and the text is drawn in it too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "tools/lib/art_ui.h"

namespace {

constexpr int kFonts[] = {1, 2, 3, 7, 9};

ShadeTable* Table() {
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

void UseTable(ImageList* list) {
  for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = Table();
}

Font* KitFont(int slot) {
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

void Draw(Font* font, const char* text, int w, int h, int justification, int valign, int clip, int direction) {
  Bitmap target;
  BitmapCreate(&target, kEncodingPlain, 40, 30, 0);
  std::memset(target.pixels, 0x5A, 40 * 30 * 2);
  DrawText(font, &target, text, -10 + direction * 7, -5 + direction * 3, w, h, direction, justification, valign, clip,
           3, 2, 30, 25, direction & 1);
  DrawTextRotated(font, &target, text, 2, 3, 30, 20, 1, justification, valign, clip, 0, 0, 20, 20, 1, direction);
  BitmapFreePixels(&target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 1u << 16) return 0;
  static bool ready = false;
  if (!ready) {
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
    ready = true;
  }
  const uint8_t flags = data[0];
  const int w = data[1] + 1 - 8, h = data[2] - 8;
  const uint8_t* rest = data + 3;
  const size_t restSize = size - 3;
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(rest, 0, restSize));
  const std::string text(reinterpret_cast<const char*>(rest), zero ? static_cast<size_t>(zero - rest) : restSize);
  const int justification = flags >> 3 & 3, valign = (flags >> 5 & 3) * 2, clip = flags >> 7;
  Font* font = KitFont(flags % 5);
  int widest = 0;
  TextLineCount(font, text.c_str(), w, &widest);
  TextHeight(font, text.c_str(), w, &widest);
  TextWidth(font, text.c_str());
  Draw(font, text.c_str(), w, h, justification, valign, clip, flags & 1);
  if (!zero) return 0;
  // A damaged glyph set is refused; one the reader takes sets a font up.
  ImageList list{};
  char error[200];
  const uint32_t glyphSize = static_cast<uint32_t>(restSize - static_cast<size_t>(zero + 1 - rest));
  if (!ImageListDecode(zero + 1, glyphSize, &list, error, sizeof error)) return 0;
  UseTable(&list);
  Font own;
  FontInit(&own, 1 + flags % 10, &list);
  TextWidth(&own, text.c_str());
  Draw(&own, text.c_str(), w, h, justification, valign, clip, flags & 1);
  for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = nullptr;
  ImageListDestroy(&list, 0);
  return 0;
}
