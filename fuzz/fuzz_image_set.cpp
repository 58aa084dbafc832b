// Random bytes as an image set; what the reader accepts is then drawn, every
// frame of every image at each zoom level, hanging over the edges of small
// bitmaps in both depths, with and without the checkerboard; and every frame
// is decoded into its coverage and runs and drawn from them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "platform/core/image_list.h"
#include "engine/images/frame_coverage.h"
#include "engine/images/image_blit.h"
#include "platform/core/shade_table.h"

namespace {

ShadeTable* TableFor(bool eight) {
  static ShadeTable tables[2];
  static bool made[2];
  ShadeTable& t = tables[eight];
  if (!made[eight]) {
    uint8_t bytes[4 + 35 + 512] = {1};
    std::memset(bytes + 4, 0, 35);
    for (int i = 0; i < 512; ++i) bytes[39 + i] = static_cast<uint8_t>(i * 37);
    char error[160];
    ShadeTableDecode(&t, bytes, sizeof bytes, error, sizeof error);
    made[eight] = true;
  }
  return &t;
}

void DrawAll(ImageList* list, bool eight) {
  static uint8_t rgb[768], cube[32768];
  if (eight) {
    PaletteSet(rgb, cube, 0);
    PixelFormatSet(kFormatPalette, 0, 0, 0);
  } else {
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
  }
  // The shade tables of each depth are computed once and swapped in.
  static void* saved[2][kGlobalShadeTables];
  if (!saved[eight][0]) {
    for (void*& t : GlobalShadeTables) t = nullptr;
    ShadeTablesAlloc();
    for (int k = 0; k < kGlobalShadeTables; ++k) saved[eight][k] = GlobalShadeTables[k];
  }
  for (int k = 0; k < kGlobalShadeTables; ++k) GlobalShadeTables[k] = saved[eight][k];
  GlobalShadeTablesIn8Bit = eight ? 1 : 0;
  Bitmap target;
  BitmapCreate(&target, kEncodingPlain, 24, 20, eight);
  std::memset(target.pixels, 0x5A, 24 * 20 * (eight ? 1 : 2));
  for (uint32_t i = 0; i < list->imageCount && i < 8; ++i) {
    Image* im = &list->images[i];
    im->colourTable = TableFor(eight);
    for (int level = 0; level < 6; ++level)
      for (int pos = 0; pos < 3; ++pos) {
        DrawAnimationTick = static_cast<uint32_t>(pos);
        DrawImageFrame(im, &target, pos * 9 - 8, pos * 7 - 6, pos == 1, 2, 3, 17, 14, 0, level, pos == 2 ? 7 : 3,
                       pos == 0 ? kNoTint : 0x1234);
      }
    // Every frame's coverage and runs, and the frame drawn from them (wholly
    // inside the clip, and over its edge) with some of its rows.
    const void* table = ShadeTableGetFor(im->colourTable, 0, eight);
    for (uint32_t s = 0; im->sequences && s < im->sequenceCount; ++s)
      for (uint32_t f = 0; f < im->sequences[s].frameCount; ++f) {
        ImageFrame* frame = &im->sequences[s].frames[f];
        const FrameCoverage* c = ImageFrameCoverage(frame);
        if (!c || !c->words || !table) continue;
        // The frame's corner at (pos * 5, pos * 4), as far as an int reaches.
        const auto at = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        for (int pos = 0; pos < 2; ++pos)
          ImageBlitRleOwnSize(frame, &target, at(pos * 5 - int64_t{frame->x}), at(pos * 4 - int64_t{frame->y}),
                              pos ? 2 : -100, 3, pos ? 17 : 100, 14, table, pos ? 0x1234 : kNoTint,
                              0x5555555555555555ull >> pos);
      }
    im->colourTable = nullptr;
  }
  BitmapFreePixels(&target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  ImageList list{};
  char error[200];
  if (!ImageListDecode(data, static_cast<uint32_t>(size), &list, error, sizeof error)) return 0;
  DrawAll(&list, false);
  DrawAll(&list, true);
  ImageListDestroy(&list, 0);
  return 0;
}
