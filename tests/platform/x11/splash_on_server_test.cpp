// What a player sees at start-up, read from the X server itself: the display
// opened as the engine opens it, the splash picture shown, then the window's
// pixels taken back with XGetImage over a connection of the test's own. SDL's
// surface may hold the picture while the server shows nothing; only the
// server's pixels prove the window shows it.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Status) would rename gtest's own names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/sound/sound_clock.h"
#include "engine/splash/splash.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_video.h"
#include "platform/backend/backend_x11.h"
#include "platform/port/jorv_config.h"
#include "scenario/settings.h"
#include "tests/platform/x11/backend_on_server.h"
#include "tests/support/game_dirs.h"
#include "tests/support/png_image.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/image_file_writer.h"

namespace {

// The splash waits on the sound clock: a clock that moves only by the
// sleeps lets its five seconds pass at once.
uint32_t g_Now = 0;
uint32_t Now() { return g_Now; }
void Sleep(uint32_t ms) { g_Now += ms; }

class SplashOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(0, BackendInitOnServer()) << BackendGetError();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    jorv_insertconfig("windowed", "1");
    InitSettings();
    saved_ = g_GameSettings;
    g_GameSettings = &settings_;
    ColourDepthIndex = 0;
    g_SoundClock = {Now, Sleep};
    g_Now = 1000;
  }
  void TearDown() override {
    SoundClockReset();
    VideoShutdown();
    jorv_remove_config("windowed");
    g_GameSettings = saved_;
    std::free(g_EngineSettings);
    g_EngineSettings = nullptr;
    if (display_) XCloseDisplay(display_);
    BackendQuit();
  }

  // The window's area of the screen as the server holds it.
  cdv_test::RgbImage Capture() {
    cdv_test::RgbImage shot;
    int x = 0, y = 0, w = 0, h = 0;
    if (!BackendX11WindowPosition(&x, &y) || !BackendX11WindowGeometry(&w, &h)) return shot;
    XSync(display_, False);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = w;
    shot.height = h;
    shot.rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const unsigned long p = XGetPixel(image, i, j);
        uint8_t* out = &shot.rgb[(static_cast<size_t>(j) * w + i) * 3];
        out[0] = static_cast<uint8_t>((p & image->red_mask) * 255 / image->red_mask);
        out[1] = static_cast<uint8_t>((p & image->green_mask) * 255 / image->green_mask);
        out[2] = static_cast<uint8_t>((p & image->blue_mask) * 255 / image->blue_mask);
      }
    XDestroyImage(image);
    return shot;
  }

  Display* display_ = nullptr;
  GameSettings settings_{};
  GameSettings* saved_ = nullptr;
};

TEST_F(SplashOnServer, TheWindowShowsTheSplashPicture) {
  cdv_test::GameDirs dirs;
  const ArtPictureRgb picture = ArtSplashPicture();
  dirs.dir().Write("data/splash.bmp", BmpEncode24(picture.rgb, picture.width, picture.height));
  // The window of a first start: the settings' 1024 x 768.
  const int savedWindow[2] = {DisplayModeSizes[0][0], DisplayModeSizes[0][1]};
  DisplayModeSizes[0][0] = 1024;
  DisplayModeSizes[0][1] = 768;
  VideoInit(1);
  DisplayModeSizes[0][0] = savedWindow[0];
  DisplayModeSizes[0][1] = savedWindow[1];
  ASSERT_NE(BackendGetVideoSurface(), nullptr);
  ShowSplashScreen();
  EXPECT_EQ(g_Now, 1000u + kSplashWaitMs);
  const cdv_test::RgbImage shot = Capture();
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  if (const char* dump = std::getenv("CDV_SPLASH_CAPTURE")) cdv_test::PngWrite(dump, shot);

  // Centred, each pixel as near the picture's as 16-bit colour keeps it;
  // the border around it stays black.
  const int left = (shot.width - picture.width) / 2, top = (shot.height - picture.height) / 2;
  int near = 0, samples = 0;
  for (int y = 0; y < picture.height; y += 3)
    for (int x = 0; x < picture.width; x += 3) {
      const uint8_t* want = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
      const uint8_t* got = &shot.rgb[(static_cast<size_t>(y + top) * shot.width + x + left) * 3];
      bool close = true;
      for (int c = 0; c < 3; ++c) close = close && std::abs(int{want[c]} - int{got[c]}) <= 8;
      near += close;
      ++samples;
    }
  EXPECT_EQ(near, samples);
  for (int x : {0, left - 1, left + picture.width, shot.width - 1}) {
    const uint8_t* border = &shot.rgb[(static_cast<size_t>(top + 10) * shot.width + x) * 3];
    EXPECT_EQ(border[0] + border[1] + border[2], 0) << x;
  }
}

}  // namespace
