#include "ui/cursor.h"

#include <gtest/gtest.h>

#include "engine/draw/bitmap.h"
#include "engine/video.h"
#include "platform/core/engine_settings.h"
#include "scenario/settings.h"
#include "ui/input/input_queue.h"

namespace {

TEST(Cursor, FollowsThePointerEvents) {
  Cursor cursor{};
  g_UiCursor = &cursor;
  InputQueueClear();
  BackendEvent move{};
  move.type = kBackendEventMouseMotion;
  move.x = 300;
  move.y = 41;
  HandleSdlMouseEvent(move);
  BackendEvent press{};
  press.type = kBackendEventMouseButtonDown;
  press.button = 1;
  press.x = 310;
  press.y = 52;
  HandleSdlMouseEvent(press);
  int x = -1, y = -1;
  GetMousePosition(g_UiCursor, &x, &y);
  EXPECT_EQ(x, 310);
  EXPECT_EQ(y, 52);
  g_UiCursor = nullptr;
  GetMousePosition(g_UiCursor, &x, &y);  // no cursor: the origin
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  InputQueueClear();
}

// The display modes smaller than the 1024 x 768 screen read the display's
// pointer and map it; the others keep the position the events left.
class CursorDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSettings();
    if (!g_GameSettings) LoadSettings();
    g_UiCursor = &cursor_;
  }
  void TearDown() override {
    g_UiCursor = nullptr;
    g_VideoShrink = g_VideoPan = 0;
    g_VideoMouseX = g_VideoMouseY = 0;
    FreeSettings();
    PointerInside = 0;
    SoftwareCursor = 0;
  }
  Cursor cursor_{};
};

TEST_F(CursorDisplay, GetMousePositionMapsShrunkAndPannedDisplays) {
  struct Case {
    int shrink, pan, mode, displayX, displayY, wantX, wantY;
  };
  // The cursor's own position is (300, 41) throughout; in pan mode the offset
  // is a third of the display position, at most (223, 167).
  const Case cases[] = {
      {0, 0, 0, 500, 400, 300, 41},   {0, 0, 1, 500, 400, 300, 41},   {1, 0, 2, 800, 600, 1024, 768},
      {1, 0, 2, 799, 599, 1022, 766}, {1, 0, 2, 1, 1, 1, 1},          {1, 0, 2, 4, 3, 5, 3},
      {0, 1, 2, 799, 599, 1022, 766}, {0, 1, 2, 30, 3, 40, 4},        {0, 1, 1, 30, 3, 300, 41},
  };
  for (const Case& c : cases) {
    g_VideoShrink = c.shrink;
    // The display pans when it opened at 800 x 600 with the pan choice.
    g_VideoPan = c.pan && c.mode == 2 ? 1 : 0;
    g_EngineSettings->word[kEngineSettingDisplayMode] = static_cast<uint32_t>(c.mode);
    g_VideoMouseX = c.displayX;
    g_VideoMouseY = c.displayY;
    cursor_.x = 300;
    cursor_.y = 41;
    int x = -1, y = -1;
    GetMousePosition(&cursor_, &x, &y);
    EXPECT_EQ(x, c.wantX) << c.shrink << c.pan << c.mode << " " << c.displayX << "," << c.displayY;
    EXPECT_EQ(y, c.wantY) << c.shrink << c.pan << c.mode << " " << c.displayX << "," << c.displayY;
  }
}

TEST_F(CursorDisplay, TrackingSkipsFullScreenModesOnceThePointerIsInside) {
  struct Case {
    uint32_t mode;
    int insideBefore, x, insideAfter;
  };
  const Case cases[] = {
      {0, 1, -5, 0},    // a window: leaving it is followed
      {1, 1, -5, 1},    // full screen: the pointer cannot leave
      {2, 1, 5000, 1},  // 800 x 600 likewise
      {1, 0, 10, 1},    // full screen, not yet inside: entering is followed
  };
  const Bitmap screen = ScreenBitmap;
  ScreenBitmap.width = 64;  // the size alone tells inside from outside
  ScreenBitmap.height = 48;
  for (const Case& c : cases) {
    g_EngineSettings->word[kEngineSettingDisplayMode] = c.mode;
    PointerInside = c.insideBefore;
    cursor_.x = c.x;
    cursor_.y = 10;
    CursorTrackPointer();
    EXPECT_EQ(PointerInside, c.insideAfter) << c.mode << " " << c.x;
  }
  ScreenBitmap = screen;
}

}  // namespace
