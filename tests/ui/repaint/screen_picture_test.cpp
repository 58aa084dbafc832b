// A screen of overlapping windows painted headless by the screen update,
// against a reviewed reference: one digit a pixel, the colour numbers the
// test controls draw (0 the empty screen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/text/text_layout.h"
#include "engine/video.h"
#include "tests/engine/font_fixture.h"
#include "tests/ui/png_out.h"
#include "tests/ui/ui_test_support.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::TestControl;
using ui_test::UiTest;

// The included fragment must supply 48 strings, one for each screen row. More do not compile, but
// a missing one leaves a null pointer, which Reference cannot turn into a string.
const char* const kReference[48] = {
#include "tests/ui/repaint/screen_picture_reference.inc"
};

std::string Picture() {
  std::string out;
  const uint8_t* p = static_cast<const uint8_t*>(ScreenBitmap.pixels);
  for (uint32_t y = 0; y < ScreenBitmap.height; ++y) {
    // Only the last decimal digit of a colour is kept, so colours 3 and 13 would look the same;
    // the controls here stay within 1 to 7. Width serves as the row stride.
    for (uint32_t x = 0; x < ScreenBitmap.width; ++x) out += static_cast<char>('0' + p[y * ScreenBitmap.width + x] % 10);
    out += '\n';
  }
  return out;
}

std::string Reference() {
  std::string out;
  for (const char* row : kReference) out += std::string(row) + "\n";
  return out;
}

// A test control with a caption, centred in its box.
struct CaptionControl : TestControl {
  // Keeps only the pointers, so the font and the text must outlive every draw.
  CaptionControl(const ControlDesc& d, uint8_t c, Font* f, const char* t) : TestControl(d, c), font(f), text(t) {}
  void Draw() override {
    TestControl::Draw();
    DrawText(font, &ScreenBitmap, text, window->x + x, window->y + y, w, h, 0, kJustifyCentre, 0, 0, 0, 0, 0, 0, 0);
  }
  Font* font;
  const char* text;
};

class ScreenPicture : public UiTest {
 protected:
  // The base SetUp comes first because it makes the 64 x 48 bitmap that OpenDisplayKeepingScreen
  // then carries over the opening of the display.
  void SetUp() override {
    UiTest::SetUp();
    OpenDisplayKeepingScreen();
    // Every text colour lands on colour 7 of the picture.
    std::vector<uint8_t> rgb(768, 0), cube(32768, kTextColour);
    PaletteSet(rgb.data(), cube.data(), 99);
    ColourDepthIndex = 1;
    PixelFormatSet(kFormatPalette, 0, 0, 0);
    font.reset(new cdv_test::OwnedFont(2));
  }
  // The depth index and pixel format are globals, so they are set to 0 and RGB565 here; otherwise
  // a later test in the same process would start in palette mode. The base TearDown runs last
  // because it frees the screen bitmap.
  void TearDown() override {
    font.reset();
    VideoShutdown();
    PaletteFree();
    ColourDepthIndex = 0;
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
    UiTest::TearDown();
  }
  // With CDV_UPDATE_PICTURES=1 the reference is written into the source tree
  // (and takes effect at the next build).
  void Check(const char* name) {
    const std::string path = std::string(name) + ".png";
    // Written before the comparison and on every run, so a failing test leaves a picture to look
    // at.
    ui_test::WritePalettePng(path, static_cast<const uint8_t*>(ScreenBitmap.pixels), 64, 48);
    const char* update = std::getenv("CDV_UPDATE_PICTURES");
    const char* root = std::getenv("CDV_TEST_SOURCE_DIR");
    if (update && std::strcmp(update, "1") == 0 && root) {
      // Opening the stream truncates the file, so when a test calls Check twice the last picture
      // stays. The comparison is skipped in this mode because the reference compiled into the
      // program is still the old one.
      std::ofstream out(std::string(root) + "/tests/ui/repaint/screen_picture_reference.inc");
      const std::string picture = Picture();
      // Picture ends every row with a newline, so find always succeeds and the loop stops exactly
      // at the end of the string.
      for (size_t at = 0; at < picture.size();) {
        const size_t end = picture.find('\n', at);
        out << '"' << picture.substr(at, end - at) << "\",\n";
        at = end + 1;
      }
      return;
    }
    EXPECT_EQ(Picture(), Reference()) << "the picture is in " << path;
  }
  CaptionControl* AddCaption(Window* win, const ControlDesc& d, uint8_t colour, const char* text) {
    CaptionControl* c = new CaptionControl(d, colour, font->get(), text);
    WindowAddControl(win, c);
    return c;
  }
  static constexpr uint8_t kTextColour = 7;
  std::unique_ptr<cdv_test::OwnedFont> font;
};

TEST_F(ScreenPicture, OverlappingWindowsPaintAndPresentOnlyTheDirtyRectangles) {
  Window* back = Shown(0, 0, 40, 30);
  AddTestControl(back, Desc(1, 0, 0, 40, 30), 1);
  AddTestControl(back, Desc(2, 4, 4, 14, 14, kControlPicture, 1), 3, 1);
  // Lands on screen 28..35 by 16..23, inside the front window's 24..59 by 12..41.
  TestControl* hidden = AddTestControl(back, Desc(3, 28, 16, 8, 8, kControlPicture, 1), 4);
  Window* front = Shown(24, 12, 36, 30);
  front->opaqueW = 36;
  front->opaqueH = 30;
  AddTestControl(front, Desc(4, 0, 0, 36, 30), 2);
  AddTestControl(front, Desc(5, 3, 3, 8, 8, kControlPicture, 1), 5);
  AddTestControl(front, Desc(6, 14, 6, 18, 18, kControlPicture, 1), 6, 1);
  AddCaption(front, Desc(9, 2, 19, 32, 10, kControlPicture, 2), 1, "Go!");
  AddCaption(back, Desc(10, 1, 19, 26, 10, kControlPicture, 1), 6, "Hi");
  Window* off = Shown(2, 34, 16, 12);
  AddTestControl(off, Desc(7, 0, 0, 16, 12), 4);
  TestControl* hiddenWindowControl = AddTestControl(off, Desc(8, 4, 4, 6, 4, kControlPicture, 1), 7);
  WindowShow(off, 0);

  NullBackendResetJournal();
  UiUpdateScreen(1, 1);
  EXPECT_STREQ(NullBackendJournal(), "update 0,0 64x48;");
  EXPECT_EQ(hidden->draws, 0);  // wholly under the front window's opaque region
  EXPECT_EQ(hiddenWindowControl->draws, 0);
  Check("ui_screen_full");

  // A change under the front window repaints only what shows there.
  NullBackendResetJournal();
  ControlInvalidateRect(hidden);
  // Lies right of both visible windows, where the screen is empty. It is added after the control's
  // rectangle and so is presented first.
  UiAddDirtyRect(60, 0, 63, 3, 0);
  UiUpdateScreen(1, 0);
  EXPECT_STREQ(NullBackendJournal(), "update 60,0 4x4;update 28,16 8x8;");
  EXPECT_EQ(hidden->draws, 0);
  // Compares with the same reference as the full paint: repainting only two rectangles must not
  // change a single digit.
  Check("ui_screen_partial");
}
}  // namespace
