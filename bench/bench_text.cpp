// Text: a paragraph of rich text laid out and drawn into the screen, and the
// same paragraph measured only.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "tools/lib/art_ui.h"

namespace {

// Times rich text drawing and measuring on a font built in memory, with no data files opened. Each
// benchmark makes its own TextBench, whose constructor sets the pixel format, decodes a shade
// table and a generated glyph set, and joins them into a font beside a blank screen bitmap. The
// paragraph mixes colour, underline and number codes with a line break, so both paths must parse
// markup as well as wrap words.
const char kParagraph[] =
    "{[C11]Cindervale Line} opened its [U1]new station[U0] at Harrow Cross on 12 March. Freight from the "
    "mills now reaches the coast in two days; [N1]1,250[N0] tons of coal and [N1]340[N0] cars of grain were "
    "carried in the first month. The board expects earnings of $2.4 million this year.\n[HJR]{[C9]Shares +3.5%}";

struct TextBench {
  ImageList list{};
  ShadeTable table{};
  Font font{};
  Bitmap screen{};
  TextBench() {
    ColourDepthIndex = 0;
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
    uint8_t bytes[4 + 35 + 512] = {1};
    std::memset(bytes + 4, 0, 35);
    // The 512 bytes after the 39 leading ones get a repeating pattern, cut to a byte: i = 7 gives
    // 259, stored as 3.
    for (int i = 0; i < 512; ++i) bytes[39 + i] = static_cast<uint8_t>(i * 37);
    char error[200];
    ShadeTableDecode(&table, bytes, sizeof bytes, error, sizeof error);
    const std::string glyphs = ArtFontGlyphSet(2);
    ImageListDecode(reinterpret_cast<const uint8_t*>(glyphs.data()), static_cast<uint32_t>(glyphs.size()), &list, error,
                    sizeof error);
    for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = &table;
    FontInit(&font, 2, &list);
    BitmapCreate(&screen, kEncodingPlain, 1024, 768, 0);
    std::memset(screen.pixels, 0, 1024 * 768 * 2);
  }
  ~TextBench() {
    // The images borrow the table, which is a member here, so the pointers are cleared before the
    // list is destroyed and the table is freed once, on its own.
    for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = nullptr;
    ImageListDestroy(&list, 0);
    ShadeTableFreeData(&table);
    BitmapFreePixels(&screen);
  }
};

void BM_DrawTextParagraph(benchmark::State& state) {
  TextBench t;
  for (auto _ : state) {
    DrawText(&t.font, &t.screen, kParagraph, 100, 100, 300, 200, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    benchmark::ClobberMemory();
  }
  // The count is of source characters, markup codes included, less the terminating null.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizeof kParagraph - 1));
}
BENCHMARK(BM_DrawTextParagraph)->Unit(benchmark::kMicrosecond);

void BM_MeasureTextParagraph(benchmark::State& state) {
  TextBench t;
  int widest = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TextLineCount(&t.font, kParagraph, 300, &widest));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizeof kParagraph - 1));
}
BENCHMARK(BM_MeasureTextParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
