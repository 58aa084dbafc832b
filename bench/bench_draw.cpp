// The drawing core's hot paths: presenting the screen, the blitters over many
// sprites at each shrink, and the full-screen primitives.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "platform/core/image_list.h"
#include "engine/images/image_blit.h"
#include "platform/core/shade_table.h"
#include "engine/video.h"
#include "platform/backend/backend_video.h"

namespace {

// Times the drawing core on images and screens built by hand in memory. SpriteSet and
// BM_FillRectTiled write image sets byte by byte through Le32; Sprites decodes one and joins it to
// a colour table and a 1024 x 768 screen for the blitters and rectangle primitives. The pixel
// format is global and is set before anything is decoded or allocated, as the fills count on 2
// bytes a pixel. The two present benchmarks loop on the global ScreenBitmap between VideoInit and
// VideoShutdown.
void Use565() {
  ColourDepthIndex = 0;
  PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
}

void Le32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i)));
}

// One image of a 32 x 64 sprite: plain, or run-length with a clear border,
// a shadow band and literal rows.
std::string SpriteSet(bool rle) {
  std::string frame;
  const int w = 32, h = 64;
  if (!rle) {
    for (int i = 0; i < w * h; ++i) frame.push_back(static_cast<char>(i % 7 == 0 ? 0 : 1 + i % 200));
  } else {
    for (int y = 0; y < h; ++y) {
      std::string codes;
      // The runs of a row must add up to the width: 4 clear, 6 shadow, 18 literal and 4 clear make
      // 32. A run's length sits in the low bits of its code.
      codes.push_back(static_cast<char>(0xC0 | 4));
      codes.push_back(static_cast<char>(0x80 | 6));
      codes.push_back(static_cast<char>(18));
      for (int i = 0; i < 18; ++i) codes.push_back(static_cast<char>(1 + (y + i) % 200));
      codes.push_back(static_cast<char>(0xC0 | 4));
      codes.push_back(0);
      // The row's length byte counts itself: 23 bytes of codes give 24, so the 64 rows take 1,536
      // bytes.
      frame.push_back(static_cast<char>(codes.size() + 1));
      frame += codes;
    }
    frame.push_back(1);
    frame.push_back(static_cast<char>(0xC0));
  }
  std::string s;
  Le32(&s, 1);
  Le32(&s, 1);
  Le32(&s, 0);
  Le32(&s, 0);
  for (int l = 0; l < 6; ++l)
    for (int layer = 0; layer < 2; ++layer) Le32(&s, layer == 0 ? 0 : 0xFFFFFFFFu);
  Le32(&s, 0);
  Le32(&s, 1);
  Le32(&s, 1);
  s.push_back(1), s.push_back(0);
  s.push_back(static_cast<char>(kBitmap8Bit | kBitmapTransparent));
  Le32(&s, 0);
  Le32(&s, rle ? 0 : kEncodingPlain);
  Le32(&s, 0);
  Le32(&s, 0);
  Le32(&s, w);
  Le32(&s, h);
  Le32(&s, 0);
  // The size must match the bytes that follow: 2,048 for the plain frame, 1,538 for the run-length
  // one with its two closing bytes.
  Le32(&s, static_cast<uint32_t>(frame.size()));
  return s + frame;
}

struct Sprites {
  ImageList list{};
  ShadeTable table{};
  Bitmap screen{};
  explicit Sprites(bool rle) {
    Use565();
    ShadeTablesAlloc();
    const std::string bytes = SpriteSet(rle);
    char error[200];
    ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &list, error,
                    sizeof error);
    std::string t;
    Le32(&t, 1);
    t.append(35, '\0');
    for (int i = 0; i < 512; ++i) t.push_back(static_cast<char>(i * 13));
    ShadeTableDecode(&table, reinterpret_cast<const uint8_t*>(t.data()), static_cast<uint32_t>(t.size()), error,
                     sizeof error);
    list.images[0].colourTable = &table;
    BitmapCreate(&screen, kEncodingPlain, 1024, 768, 0);
    std::memset(screen.pixels, 0x33, 1024 * 768 * 2);
  }
  ~Sprites() {
    // The image only borrows the table, which is a member here, so the pointer is taken out before
    // the list is destroyed and the table's data is freed on its own.
    list.images[0].colourTable = nullptr;
    ImageListDestroy(&list, 0);
    ShadeTableFreeData(&table);
    BitmapFreePixels(&screen);
  }
};

// 1000 sprites of 32 x 64 at level s (shrunk by 2^s), wholly inside the
// screen or half of them hanging over its edges.
void BlitSprites(benchmark::State& state, bool rle) {
  Sprites sp(rle);
  const int level = static_cast<int>(state.range(0));
  const bool clipped = state.range(1) != 0;
  // The fixed seed gives the same positions on every run, so that timings compare. With x below
  // 980 and y below 700, a 32 x 64 sprite ends at 1010, 762 at most, inside the screen.
  std::mt19937 rng(7);
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < 1000; ++i) {
    int x = static_cast<int>(rng() % 980), y = static_cast<int>(rng() % 700);
    // Odd sprites move to the sides: x becomes 980 to 1019 for i = 1, 5, 9 and -20 to 19 for i =
    // 3, 7, 11. At level 0, x = 1000 puts 8 of the 32 columns past the right edge.
    if (clipped && i % 2) x = static_cast<int>(rng() % 40) - 20 + (i % 4 == 1 ? 1000 : 0);
    at.push_back({x, y});
  }
  for (auto _ : state) {
    for (const auto& p : at)
      DrawImageFrame(&sp.list.images[0], &sp.screen, p.first, p.second, clipped, 0, 0, 1023, 767, 0, level, 1, 0x1234);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
void BM_BlitPlain(benchmark::State& state) { BlitSprites(state, false); }
void BM_BlitRle(benchmark::State& state) { BlitSprites(state, true); }
BENCHMARK(BM_BlitPlain)->ArgsProduct({{0, 1, 2}, {0, 1}});
BENCHMARK(BM_BlitRle)->ArgsProduct({{0, 1, 2}, {0, 1}});

struct Screen {
  Screen() {
    // The settings are static because g_EngineSettings still points at them after this object is
    // gone. Each construction puts the display mode back to 1, so another mode is set afterwards
    // and before VideoInit.
    static EngineSettings settings{};
    g_EngineSettings = &settings;
    settings.word[kEngineSettingDisplayMode] = 1;
  }
};

// A full 1024 x 768 16-bit present (a copy into the display surface), and the
// same shrunk onto an 800 x 600 display.
void BM_PresentFullScreen(benchmark::State& state) {
  Use565();
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
  std::memset(ScreenBitmap.pixels, 0x21, 1024 * 768 * 2);
  BackendSurface* s = BackendSetVideoMode(1024, 768, 16, 0);
  (void)s;
  // The display is opened through the engine so that it presents into it.
  Screen screen;
  VideoInit(1);
  std::memset(ScreenBitmap.pixels, 0x21, 1024 * 768 * 2);
  for (auto _ : state) {
    UpdateScreenRect(0, 0, 1024, 768);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1024 * 768 * 2);
  VideoShutdown();
}
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);

void BM_ShrinkFullScreen(benchmark::State& state) {
  Use565();
  Screen screen;
  g_EngineSettings->word[kEngineSettingDisplayMode] = 2;
  VideoInit(1);
  std::memset(ScreenBitmap.pixels, 0x21, 1024 * 768 * 2);
  for (auto _ : state) {
    UpdateScreenRect(0, 0, 1024, 768);
    benchmark::ClobberMemory();
  }
  VideoShutdown();
}
BENCHMARK(BM_ShrinkFullScreen)->Unit(benchmark::kMicrosecond);

void BM_RemapRect(benchmark::State& state) {
  Sprites sp(false);
  for (auto _ : state) {
    // The screen is not refilled between passes, so each pass after the first works on what the
    // last one left.
    RemapRect(&sp.screen, GlobalShadeTables[0], 0, 0, 1023, 767);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RemapRect)->Unit(benchmark::kMicrosecond);

void BM_ClearRect(benchmark::State& state) {
  Sprites sp(false);
  for (auto _ : state) {
    ClearRect(&sp.screen, 0, 0, 1023, 767);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearRect)->Unit(benchmark::kMicrosecond);

void BM_FillRectTiled(benchmark::State& state) {
  Use565();
  std::string frame;
  // The product is cut to a byte, so the texels take all 256 values: i = 37 gives 259, stored as
  // 3.
  for (int i = 0; i < 128 * 128; ++i) frame.push_back(static_cast<char>(i * 7));
  std::string s;
  Le32(&s, 1);
  Le32(&s, 1), Le32(&s, 0), Le32(&s, 0);
  for (int l = 0; l < 12; ++l) Le32(&s, l == 0 ? 0 : 0xFFFFFFFFu);
  Le32(&s, 0), Le32(&s, 1), Le32(&s, 1);
  s.push_back(1), s.push_back(0), s.push_back(static_cast<char>(kBitmap8Bit));
  Le32(&s, 0), Le32(&s, kEncodingPlain), Le32(&s, 0), Le32(&s, 0), Le32(&s, 128), Le32(&s, 128), Le32(&s, 0);
  Le32(&s, static_cast<uint32_t>(frame.size()));
  s += frame;
  Sprites sp(false);
  ImageList tex{};
  char error[200];
  ImageListDecode(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), &tex, error, sizeof error);
  uint8_t map[35];
  std::memset(map, 0, sizeof map);
  tex.images[0].colourTable = &sp.table;
  for (auto _ : state) {
    FillRectTiled(&sp.screen, &tex.images[0], 5, 9, 0, 0, 1023, 767);
    benchmark::ClobberMemory();
  }
  // sp was made first and outlives this clean-up: the texture lets go of the shared table and is
  // destroyed, and sp frees the table's data when it goes out of scope.
  tex.images[0].colourTable = nullptr;
  ImageListDestroy(&tex, 0);
}
BENCHMARK(BM_FillRectTiled)->Unit(benchmark::kMicrosecond);

}  // namespace
