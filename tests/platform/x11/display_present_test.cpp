// What the display presents, read back from the backend's own screen surface
// under the X server: the logical screen copied, shrunk to an 800 x 600
// display, and panned over one; the display's cursor across a reopening.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_cursor.h"
#include "platform/backend/backend_video.h"
#include "platform/port/jorv_config.h"
#include "scenario/settings.h"
#include "tests/platform/x11/windowed_video.h"

namespace {

class DisplayPresent : public WindowedVideo {
 protected:
  void TearDown() override {
    g_VideoMouseX = g_VideoMouseY = 0;
    WindowedVideo::TearDown();
  }
  static uint16_t Logical(int x, int y) { return static_cast<const uint16_t*>(ScreenBitmap.pixels)[y * ScreenBitmap.width + x]; }
  static uint16_t Shown(int x, int y) {
    BackendSurface* s = BackendGetVideoSurface();
    BackendLockSurface(s);
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 2 * x, 2);
    BackendUnlockSurface(s);
    return v;
  }
  static void Pattern(int salt) {
    uint16_t* p = static_cast<uint16_t*>(ScreenBitmap.pixels);
    for (uint32_t y = 0; y < ScreenBitmap.height; ++y)
      for (uint32_t x = 0; x < ScreenBitmap.width; ++x)
        p[y * ScreenBitmap.width + x] = static_cast<uint16_t>(x * 7 + y * 131 + salt);
  }
};

TEST_F(DisplayPresent, TheWindowShowsTheScreen) {
  VideoInit(1);
  BackendSurface* s = BackendGetVideoSurface();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->bpp, 16);
  ASSERT_EQ(ScreenBitmap.width, static_cast<uint32_t>(s->w));
  Pattern(0);
  UpdateScreenRect(0, 0, static_cast<int>(ScreenBitmap.width), static_cast<int>(ScreenBitmap.height));
  for (int y = 0; y < s->h; y += 7)
    for (int x = 0; x < s->w; x += 5) ASSERT_EQ(Shown(x, y), Logical(x, y)) << x << "," << y;
  // Only the rectangle presented changes.
  Pattern(1);
  UpdateScreenRect(100, 50, 20, 10);
  EXPECT_EQ(Shown(100, 50), Logical(100, 50));
  EXPECT_EQ(Shown(119, 59), Logical(119, 59));
  EXPECT_NE(Shown(120, 59), Logical(120, 59));
  EXPECT_NE(Shown(99, 50), Logical(99, 50));
}

TEST_F(DisplayPresent, AnEightHundredDisplayShrinksOrPans) {
  VideoInit(0);
  settings_.smallDisplay = 1;
  ASSERT_EQ(SetDisplayMode(0, 2, 0), 1);
  BackendSurface* s = BackendGetVideoSurface();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 800);
  ASSERT_EQ(g_VideoShrink, 1);
  ASSERT_EQ(ScreenBitmap.width, 1024u);
  Pattern(3);
  UpdateScreenRect(0, 0, 1024, 768);
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 5)
      ASSERT_EQ(Shown(x, y), Logical(static_cast<int>(x * 1.28), static_cast<int>(y * 1.28))) << x << "," << y;

  settings_.panMode = 1;
  g_DisplayForceReopen = 1;
  ASSERT_EQ(SetDisplayMode(-1, -1, 0), 1);
  g_DisplayForceReopen = 0;
  ASSERT_EQ(g_VideoShrink, 0);
  Pattern(5);
  g_VideoMouseX = 799;
  g_VideoMouseY = 599;
  UpdateScreenRect(0, 0, 1024, 768);
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 5) ASSERT_EQ(Shown(x, y), Logical(x + 223, y + 167)) << x << "," << y;
}

// The settings' colour depth or display size reopens the display: the cursor
// in force, hidden by the game's own pointer, stays usable, in force and
// hidden, and is freed once.
TEST_F(DisplayPresent, TheCursorOutlivesTheDisplayReopened) {
  VideoInit(1);
  uint8_t data[128] = {}, mask[128];
  std::memset(mask, 0xff, sizeof mask);
  const int handle = BackendCreateCursor(data, mask, 32, 32, 1, 1);
  ASSERT_GT(handle, 0);
  BackendSetCursor(handle);
  BackendShowCursor(0);
  g_DisplayForceReopen = 1;
  ASSERT_EQ(SetDisplayMode(-1, -1, 0), 1);
  g_DisplayForceReopen = 0;
  EXPECT_NE(SDL_GetCursor(), nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  BackendSetCursor(handle);
  BackendFreeCursor(handle);
}

}  // namespace
