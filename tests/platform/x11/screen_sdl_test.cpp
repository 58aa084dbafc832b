// The splash picture, screenshots and screen text on SDL's own surface.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_bmp.h"
#include "platform/backend/backend_video.h"
#include "platform/port/jorv_bmp.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "platform/port/jorv_screentext.h"
#include "tests/platform/bmp_file.h"
#include "tests/platform/x11/backend_on_server.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_test::TempDir;

// A 24-bit picture: blue everywhere but a red top-left pixel.
std::string MakePicture(int w, int h) {
  return cdv_test::MakeBmp(w, h, 24, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000u : 0x0000FFu; });
}

// The fixture opens a 1024 x 768 screen at 16 bits, and the pixel positions in the tests are
// worked out from that size.
class SdlScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(0, BackendInitOnServer()) << BackendGetError();
    screen_ = BackendSetVideoMode(1024, 768, 16, 0);
    ASSERT_NE(nullptr, screen_) << BackendGetError();
  }
  // GoogleTest runs this even after SetUp skipped or failed. Names and paths outlast a test, so
  // they are put back here for the next one.
  void TearDown() override {
    jorv_init_names("", "", "");
    jorv_reset_paths();
    BackendQuit();
  }
  uint32_t PixelAt(int x, int y) {
    BackendLockSurface(screen_);
    // Rows are stepped by pitch, which counts bytes and may exceed the width times two. The
    // two-byte copy fits only a 16-bit surface.
    const uint8_t* row = static_cast<const uint8_t*>(screen_->pixels) + y * screen_->pitch;
    uint16_t v;
    std::memcpy(&v, row + 2 * x, 2);
    BackendUnlockSurface(screen_);
    return v;
  }
  BackendSurface* screen_ = nullptr;
};

TEST_F(SdlScreenTest, PictureIsCentredAndTheScreenshotReadsBack) {
  ASSERT_EQ(16, screen_->bpp);
  TempDir t;
  t.Write("splash.bmp", MakePicture(640, 480));
  ASSERT_EQ(1, jorv_show_bmp_centered(t.File("splash.bmp").c_str(), screen_));
  // The margins are (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144, so the picture spans 192 to
  // 831 across and 144 to 623 down; x 191 is already border.
  EXPECT_EQ(BackendMapRGB(screen_, 255, 0, 0), PixelAt(192, 144));
  EXPECT_EQ(BackendMapRGB(screen_, 0, 0, 255), PixelAt(193, 144));
  EXPECT_EQ(BackendMapRGB(screen_, 0, 0, 255), PixelAt(831, 623));
  EXPECT_EQ(BackendMapRGB(screen_, 0, 0, 0), PixelAt(191, 144));
  EXPECT_EQ(0, jorv_show_bmp_centered(t.File("missing.bmp").c_str(), screen_));

  mkdir(t.File("home").c_str(), 0755);
  setenv("HOME", t.File("home").c_str(), 1);
  jorv_init_names("pic", "1.0", "Pic");
  jorv_init_paths("/usr/games/pic");
  // Here 0 means success, unlike the picture call above, which returns 1. The home directory is
  // new and empty, so the shot gets number 1.
  ASSERT_EQ(0, jorv_save_screenshot(nullptr));
  BackendImage* shot = BackendLoadBmp(t.File("home/.jorv/pic/pic_shot1.bmp").c_str());
  ASSERT_NE(nullptr, shot);
  EXPECT_EQ(1024, BackendImageWidth(shot));
  EXPECT_EQ(768, BackendImageHeight(shot));
  BackendFreeImage(shot);
}

TEST_F(SdlScreenTest, FatalMessageDrawsWhiteTextOnBlack) {
  // The screen holds 51 whole lines of 15 pixels; the word is drawn at y 375 and the next row
  // starts at 390.
  jorv_show_fatal_message("%s", "Fatal");
  // (768 / 15 - 1) / 2 = 25 empty lines; the F of the centred word at x 487.
  EXPECT_EQ(26 * 15, jorv_text_row());
  EXPECT_EQ(BackendMapRGB(screen_, 255, 255, 255), PixelAt(488, 25 * 15));
  EXPECT_EQ(BackendMapRGB(screen_, 0, 0, 0), PixelAt(0, 0));
}

}  // namespace
