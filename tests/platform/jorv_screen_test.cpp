/*
 * Checks what the platform layer puts on the screen by reading surface pixels back. Pictures for
 * display are built in memory, written to a temporary directory, shown centred and compared at
 * chosen points; a screenshot is saved first and then shown the same way. The text tests compare
 * 8x8 cells of the surface with the glyph table. The text functions take no surface: they draw on
 * the current video mode and keep a text row between calls, so each of these tests sets the mode
 * first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/backend_bmp.h"
#include "platform/backend/backend_video.h"
#include "platform/core/byteorder.h"
#include "platform/port/jorv_bmp.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "platform/port/jorv_screentext.h"
#include "tests/platform/bmp_file.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_test::MakeBmp;
using cdv_test::TempDir;

// Keeps the top 5, 6 and 5 bits of red, green and blue. For 0xFF8000 that is 0xF800 for red,
// 0x0400 for green and 0 for blue, together 0xFC00.
uint16_t Rgb565(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// Rows are pitch bytes apart, which can be more than the visible width. Any depth other than 8 is
// read as 16 bits, and memcpy avoids an unaligned access. The point must lie on the surface, as
// nothing here checks it.
uint32_t Pixel(const BackendSurface* s, int x, int y) {
  const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  if (s->bpp == 8) return row[x];
  uint16_t v;
  std::memcpy(&v, row + 2 * x, 2);
  return v;
}

// Distinct colours: red from x, green from y.
uint32_t Gradient(int x, int y) { return (static_cast<uint32_t>(x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x40; }

TEST(BmpTest, PictureIsCentredOnTheSurface) {
  TempDir t;
  t.Write("splash.bmp", MakeBmp(640, 480, 24, Gradient));
  BackendSurface* s = BackendSetVideoMode(1024, 768, 16, 0);
  ASSERT_NE(nullptr, s);
  ASSERT_EQ(1, jorv_show_bmp_centered(t.File("splash.bmp").c_str(), s));
  // The margins are (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144, so the picture covers
  // columns 192 to 831 and rows 144 to 623. The four zero checks touch the pixel just outside each
  // edge; the gradient's blue part keeps picture pixels from being 0.
  EXPECT_EQ(Rgb565(Gradient(0, 0)), Pixel(s, 192, 144));
  EXPECT_EQ(Rgb565(Gradient(639, 479)), Pixel(s, 192 + 639, 144 + 479));
  EXPECT_EQ(Rgb565(Gradient(100, 7)), Pixel(s, 292, 151));
  EXPECT_EQ(0u, Pixel(s, 191, 144));
  EXPECT_EQ(0u, Pixel(s, 192, 143));
  EXPECT_EQ(0u, Pixel(s, 832, 623));
  EXPECT_EQ(0u, Pixel(s, 831, 624));
}

TEST(BmpTest, LargerPictureIsClippedToTheSurface) {
  TempDir t;
  t.Write("big.bmp", MakeBmp(700, 500, 24, Gradient));
  BackendSurface* s = BackendSetVideoMode(640, 480, 16, 0);
  ASSERT_EQ(1, jorv_show_bmp_centered(t.File("big.bmp").c_str(), s));
  // The offsets are (640 - 700) / 2 = -30 and (480 - 500) / 2 = -10, so the first surface pixel
  // shows picture pixel (30, 10).
  EXPECT_EQ(Rgb565(Gradient(30, 10)), Pixel(s, 0, 0));
  EXPECT_EQ(Rgb565(Gradient(669, 489)), Pixel(s, 639, 479));
}

TEST(BmpTest, PalettedTopDownPictureKeepsItsIndicesOnAPalettedSurface) {
  TempDir t;
  t.Write("p.bmp", MakeBmp(10, 6, 8, [](int x, int y) { return static_cast<uint32_t>(y * 10 + x); }, true));
  BackendSurface* s = BackendSetVideoMode(20, 10, 8, 0);
  ASSERT_EQ(1, jorv_show_bmp_centered(t.File("p.bmp").c_str(), s));
  EXPECT_EQ(0u, Pixel(s, 5, 2));
  // The picture starts at (5, 2), so this is its pixel (9, 5) with index 5 * 10 + 9 = 59. With the
  // rows upside down it would be 9.
  EXPECT_EQ(59u, Pixel(s, 14, 7));
}

TEST(BmpTest, UnreadablePictureShowsNothing) {
  TempDir t;
  t.Write("short.bmp", MakeBmp(8, 8, 24, Gradient).substr(0, 100));
  BackendSurface* s = BackendSetVideoMode(64, 64, 16, 0);
  EXPECT_EQ(0, jorv_show_bmp_centered(t.File("missing.bmp").c_str(), s));
  EXPECT_EQ(0, jorv_show_bmp_centered(t.File("short.bmp").c_str(), s));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(0u, Pixel(s, x, y));
}

TEST(BmpTest, MalformedHeadersAreRefused) {
  const std::string good = MakeBmp(4, 4, 8, [](int x, int) { return static_cast<uint32_t>(x); });
  // Each case overwrites one header field at its offset. The width matters: a 4-byte write to the
  // planes at 26 would also change the bits per pixel at 28.
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
    int width;  // bytes written
  } cases[] = {
      {"signature", 0, 'X', 1},          {"info header size", 14, 12, 4},
      {"info header past the end", 14, 0x7FFFFFFF, 4},
      {"zero width", 18, 0, 4},          {"huge width", 18, 100000, 4},
      {"planes", 26, 2, 2},              {"bits per pixel", 28, 16, 2},
      {"compressed", 30, 1, 4},          {"palette of 300 colours", 46, 300, 4},
      {"pixels past the end", 10, 2000, 4},
  };
  // The untouched picture has to load, or the refusals below would prove nothing.
  BackendImage* unchanged = BackendLoadBmpFromMemory(good.data(), good.size());
  ASSERT_NE(nullptr, unchanged);
  BackendFreeImage(unchanged);
  for (const Case& c : cases) {
    std::string bad = good;
    uint8_t* p = reinterpret_cast<uint8_t*>(&bad[c.at]);
    if (c.width == 1) *p = static_cast<uint8_t>(c.value);
    if (c.width == 2) cdv::WriteLE16(p, static_cast<uint16_t>(c.value));
    if (c.width == 4) cdv::WriteLE32(p, c.value);
    EXPECT_EQ(nullptr, BackendLoadBmpFromMemory(bad.data(), bad.size())) << c.name;
  }
  EXPECT_EQ(nullptr, BackendLoadBmpFromMemory(good.data(), good.size() - 1)) << "cut short";
}

TEST(ScreenshotTest, NextFreeNumberIsTakenAndThePictureReadsBack) {
  TempDir t;
  mkdir(t.File("home").c_str(), 0755);
  setenv("HOME", t.File("home").c_str(), 1);
  jorv_init_names("pic", "1.0", "Pic");
  jorv_init_paths("/usr/games/pic");
  std::string prefs = jorv_prefs_dir();
  t.Write("home/.jorv/pic/pic_shot1.bmp", "x");
  t.Write("home/.jorv/pic/pic_shot2.bmp", "x");
  BackendSurface* s = BackendSetVideoMode(32, 16, 16, 0);
  uint16_t colour = Rgb565(0xFF8000);
  std::memcpy(static_cast<uint8_t*>(s->pixels) + 5 * s->pitch + 2 * 7, &colour, 2);

  // A null surface means the current one. Numbers 1 and 2 are taken, so the picture must go to
  // number 3 and leave the others as they are.
  ASSERT_EQ(0, jorv_save_screenshot(nullptr));
  ASSERT_TRUE(t.Exists("home/.jorv/pic/pic_shot3.bmp"));
  EXPECT_FALSE(t.Exists("home/.jorv/pic/pic_shot4.bmp"));
  EXPECT_EQ("x", t.Read("home/.jorv/pic/pic_shot2.bmp"));

  BackendSurface* back = BackendSetVideoMode(32, 16, 16, 0);
  ASSERT_EQ(1, jorv_show_bmp_centered((prefs + "/pic_shot3.bmp").c_str(), back));
  EXPECT_EQ(colour, Pixel(back, 7, 5));
  EXPECT_EQ(0u, Pixel(back, 8, 5));
  // Names and paths are process-wide, so they are cleared for the tests that follow.
  jorv_init_names("", "", "");
  jorv_reset_paths();
}

TEST(ScreenshotTest, NoSurfaceNoFile) {
  BackendCloseVideo();
  EXPECT_EQ(-1, jorv_save_screenshot(nullptr));
}

TEST(FontTest, PrintableCharactersHaveDistinctGlyphsAndControlsAreBlank) {
  std::set<std::vector<uint8_t>> seen;
  for (int c = 0; c < 128; ++c) {
    std::vector<uint8_t> g(kJorvFont8x8[c], kJorvFont8x8[c] + 8);
    bool blank = std::all_of(g.begin(), g.end(), [](uint8_t b) { return b == 0; });
    if (c <= 32 || c == 127) {
      EXPECT_TRUE(blank) << c;
    } else {
      EXPECT_FALSE(blank) << c;
      EXPECT_TRUE(seen.insert(g).second) << "glyph of " << static_cast<char>(c) << " repeats another";
    }
  }
}

// The set pixels of one glyph cell at (x, y) of a 16-bit surface, as a glyph.
std::vector<uint8_t> CellAt(const BackendSurface* s, int x, int y) {
  // Glyph rows are stored bottom first, so screen row 0 goes to g[7], and the leftmost pixel is
  // the top bit. A pixel at column 2 of row 0 sets 0x20 in g[7].
  std::vector<uint8_t> g(8, 0);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (Pixel(s, x + col, y + row)) g[7 - row] |= static_cast<uint8_t>(0x80 >> col);
  return g;
}

std::vector<uint8_t> Glyph(char c) { return {kJorvFont8x8[static_cast<int>(c)], kJorvFont8x8[static_cast<int>(c)] + 8}; }

TEST(ScreenTextTest, LineIsCentredAtTheTextRowInItsColour) {
  BackendSurface* s = BackendSetVideoMode(640, 480, 16, 0);
  jorv_text_clear();
  EXPECT_EQ(0, jorv_text_row());
  jorv_text_draw_line("Ab", 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(15, jorv_text_row());
  EXPECT_EQ(Glyph('A'), CellAt(s, 310, 0));
  EXPECT_EQ(Glyph('b'), CellAt(s, 320, 0));
  EXPECT_EQ(Rgb565(0xFF0000), Pixel(s, 312, 0));  // the top bar of the A
}

TEST(ScreenTextTest, LongLineIsCutIntoPiecesOfTheScreenWidth) {
  BackendSurface* s = BackendSetVideoMode(640, 480, 16, 0);
  jorv_text_clear();
  // A piece of 62 characters takes 620 of the 640 pixels, so the 70 characters given here split
  // into 62 and 8, on rows 0 and 15.
  std::string text(62, 'x');
  text += "HHHHHHHH";
  jorv_text_draw_line(text.c_str(), 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(30, jorv_text_row());
  EXPECT_EQ(Glyph('x'), CellAt(s, 10, 0));    // (640 - 620) / 2
  EXPECT_EQ(Glyph('x'), CellAt(s, 620, 0));   // the 62nd
  EXPECT_EQ(Glyph('H'), CellAt(s, 280, 15));  // (640 - 80) / 2
  EXPECT_EQ(std::vector<uint8_t>(8, 0), CellAt(s, 270, 15));
}

TEST(ScreenTextTest, TextOffTheScreenIsClipped) {
  BackendSurface* s = BackendSetVideoMode(100, 40, 16, 0);
  jorv_text_clear();
  std::string wide(30, 'W');
  jorv_text_draw_string(wide.c_str(), 1.0f, 1.0f, 1.0f);  // starts at x = -100
  for (int i = 0; i < 5; ++i) jorv_text_draw_line("lines below the bottom", 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(Glyph('W'), CellAt(s, 0, 0));
  // Narrower than one piece of text: every character goes on its own line.
  s = BackendSetVideoMode(8, 200, 16, 0);
  jorv_text_clear();
  jorv_text_draw_line("abc", 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(45, jorv_text_row());
}

TEST(ScreenTextTest, FatalMessageIsCentredVerticallyInWhite) {
  // An OpenGL display without its entry points falls back to software text.
  for (uint32_t flags : {0u, static_cast<uint32_t>(kBackendVideoOpenGl)}) {
    BackendSurface* s = BackendSetVideoMode(640, 480, 16, flags);
    // A pattern that is not black makes the clearing visible.
    std::memset(s->pixels, 0x55, static_cast<size_t>(s->pitch) * s->h);
    jorv_show_fatal_message("%s\n%s\n%d", "Fatal", "error", 42);
    EXPECT_EQ(0, jorv_gl_load_functions());
    // The screen holds 480 / 15 = 32 lines, so three lines of text get (32 - 3) / 2 = 14 empty
    // ones above. The first is at 14 * 15 = 210, and its five characters start at (640 - 50) / 2 =
    // 295.
    EXPECT_EQ((14 + 3) * 15, jorv_text_row());
    EXPECT_EQ(0u, Pixel(s, 0, 0)) << "the screen is cleared";
    EXPECT_EQ(Glyph('F'), CellAt(s, 295, 210));
    EXPECT_EQ(Glyph('4'), CellAt(s, 310, 240));
    EXPECT_EQ(0xFFFFu, Pixel(s, 296, 210));
  }
}

TEST(ScreenTextTest, WrappedLinesCountOncePerPieceWhenCentring) {
  BackendSurface* s = BackendSetVideoMode(640, 480, 16, 0);
  std::string longLine(130, 'z');  // three pieces of 62
  // Counting only the line breaks would give 2 lines and 15 empty ones, and the text would start
  // at row 225 instead of 210.
  jorv_show_fatal_message("%s\nend", longLine.c_str());
  // (32 - 4) / 2 = 14 empty lines, then 3 + 1 lines.
  EXPECT_EQ((14 + 4) * 15, jorv_text_row());
  EXPECT_EQ(Glyph('z'), CellAt(s, 10, 14 * 15));
}

}  // namespace
