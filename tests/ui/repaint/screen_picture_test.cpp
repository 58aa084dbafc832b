// A screen of overlapping windows painted headless by the screen update,
// against a reviewed reference: one digit a pixel, the colour numbers the
// test controls draw (0 the empty screen).
#include <gtest/gtest.h>

#include <string>

#include "engine/video.h"
#include "platform/startup/engine.h"
#include "tests/ui/png_out.h"
#include "tests/ui/ui_test_support.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::TestControl;
using ui_test::UiTest;

const char* const kReference[48] = {
#include "tests/ui/repaint/screen_picture_reference.inc"
};

std::string Picture() {
  std::string out;
  const uint8_t* p = static_cast<const uint8_t*>(ScreenBitmap.pixels);
  for (uint32_t y = 0; y < ScreenBitmap.height; ++y) {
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

class ScreenPicture : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    OpenDisplayKeepingScreen();
  }
  void TearDown() override {
    VideoShutdown();
    UiTest::TearDown();
  }
  void Check(const char* name) {
    const std::string path = std::string(name) + ".png";
    ui_test::WritePalettePng(path, static_cast<const uint8_t*>(ScreenBitmap.pixels), 64, 48);
    EXPECT_EQ(Picture(), Reference()) << "the picture is in " << path;
  }
};

TEST_F(ScreenPicture, OverlappingWindowsPaintAndPresentOnlyTheDirtyRectangles) {
  Window* back = Shown(0, 0, 40, 30);
  AddTestControl(back, Desc(1, 0, 0, 40, 30), 1);
  AddTestControl(back, Desc(2, 4, 4, 14, 14, kControlPicture, 1), 3, 1);
  TestControl* hidden = AddTestControl(back, Desc(3, 28, 16, 8, 8, kControlPicture, 1), 4);
  Window* front = Shown(24, 12, 36, 30);
  front->opaqueW = 36;
  front->opaqueH = 30;
  AddTestControl(front, Desc(4, 0, 0, 36, 30), 2);
  AddTestControl(front, Desc(5, 3, 3, 8, 8, kControlPicture, 1), 5);
  AddTestControl(front, Desc(6, 14, 6, 18, 18, kControlPicture, 1), 6, 1);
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
  UiAddDirtyRect(60, 0, 63, 3, 0);
  UiUpdateScreen(1, 0);
  EXPECT_STREQ(NullBackendJournal(), "update 60,0 4x4;update 28,16 8x8;");
  EXPECT_EQ(hidden->draws, 0);
  Check("ui_screen_partial");
}
}  // namespace
