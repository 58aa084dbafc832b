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
#include "fuzz/kit_font.h"

namespace {

using cdv_fuzz::KitFont;
using cdv_fuzz::UseTable;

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
