// The display mode table from the backend's lists, the fallbacks when the
// wanted mode is missing, and switching modes and depths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/display/mode_table.h"
#include "engine/draw/bitmap.h"
#include "engine/video.h"
#include "platform/backend/backend_null.h"
#include "platform/port/jorv_config.h"
#include "scenario/settings.h"

namespace {

// The first number counts the listed sizes; the second, when set, stands for any size without a
// list.
const BackendModeList kNone{0, 0, {}};
const BackendModeList kAny{0, 1, {}};
const BackendModeList kBoth{2, 0, {{1024, 768}, {800, 600}}};
const BackendModeList kSmall{1, 0, {{800, 600}}};
const BackendModeList kLarge{1, 0, {{1024, 768}}};

// The settings, mode table and null backend are globals shared by the whole test program, so the
// fixture sets them up before each test and puts them back afterwards. It creates game settings
// only when none exist, and deletes only those it created.
class DisplayModes : public ::testing::Test {
 protected:
  void SetUp() override {
    jorv_remove_config("windowed");
    InitSettings();
    Reset();
    if (!g_GameSettings) {
      ownSettings_ = new GameSettings{};
      g_GameSettings = ownSettings_;
    }
    savedSmall_ = g_GameSettings->smallDisplay;
    savedPan_ = g_GameSettings->panMode;
  }
  // The saved flags are written back through g_GameSettings, so this must come before the owned
  // settings are deleted and the pointer cleared. The engine settings are freed as well, which is
  // why SetUp calls InitSettings for every test.
  void TearDown() override {
    VideoShutdown();
    g_GameSettings->smallDisplay = savedSmall_;
    g_GameSettings->panMode = savedPan_;
    if (ownSettings_) {
      g_GameSettings = nullptr;
      delete ownSettings_;
    }
    std::free(g_EngineSettings);
    g_EngineSettings = nullptr;
    ColourDepthIndex = 0;
    Reset();
  }
  static void Reset() {
    NullBackendSetModes(kBoth);
    NullBackendSetWindowModes(kAny);
    NullBackendSetDisplayInfo(1024, 768, 16);
    NullBackendResetJournal();
    g_DisplayForceReopen = 0;
    g_VideoResizeHook = nullptr;
  }
  // Writes one digit per mode, the 16-bit row first. Mode 0 is the window; modes 1 to 3 are
  // 1024x768, 800x600 and 640x480.
  static std::string Table() {
    std::string s;
    for (int d = 0; d < 2; ++d) {
      for (int m = 0; m < 4; ++m) s += ModeAvailability[d][m].available ? '1' : '0';
      if (d == 0) s += ' ';
    }
    return s;
  }
  GameSettings* ownSettings_ = nullptr;
  uint8_t savedSmall_ = 0, savedPan_ = 0;
};

TEST_F(DisplayModes, TheTableFollowsTheLists) {
  struct Case {
    const char* what;
    BackendModeList full16, full8, window;
    int screenW, screenH;
    const char* table;  // modes 0-3 of 16-bit, then of 8-bit
  };
  // A full-screen mode is available when a listed size is at least as large: with only 800x600 in
  // 8-bit, mode 1 fails but modes 2 and 3 pass, giving 0011. A width of 639 is one pixel short
  // even for mode 3. The window needs a screen of at least 640x480 here, and appears in both
  // depths.
  const Case cases[] = {
      {"both sizes, windows", kBoth, kBoth, kAny, 1024, 768, "1111 1111"},
      {"only 800x600 in 8-bit", kNone, kSmall, kNone, 1024, 768, "0000 0011"},
      {"any size full screen", kAny, kNone, kNone, 1024, 768, "0111 0000"},
      {"small X screen: no window", kNone, kNone, kAny, 600, 400, "0000 0000"},
      {"640x480 X screen takes the window", kNone, kNone, kAny, 640, 480, "1000 1000"},
      {"a listed window size counts as full screen", kNone, kNone, kLarge, 1024, 768, "0111 0000"},
      {"too small sizes", BackendModeList{2, 0, {{320, 200}, {639, 480}}}, kNone, kNone, 1024, 768, "0000 0000"},
  };
  for (const Case& c : cases) {
    NullBackendSetDepthModes(16, c.full16);
    NullBackendSetDepthModes(8, c.full8);
    NullBackendSetWindowModes(c.window);
    NullBackendSetDisplayInfo(c.screenW, c.screenH, 16);
    // The table is a snapshot of the backend's lists, so it has to be built again after they
    // change.
    ModeTableBuild();
    EXPECT_EQ(Table(), c.table) << c.what;
  }
  // Red takes the top five bits of a 16-bit pixel.
  EXPECT_EQ(ModeAvailability[0][1].redMask, 0xF800);
  EXPECT_EQ(ModeAvailability[1][1].formatCode, 6u);
  ModeTableSet(-1, 0, 0, 0, 0, 0);  // ignored
}

TEST_F(DisplayModes, StartUpSettlesOnAnAvailableModeAndDepth) {
  struct Case {
    const char* what;
    BackendModeList full16, full8, window;
    int wantDepth, wantMode;
    int depth, mode;
  };
  // A wanted mode found only in the other depth is kept and the depth changes, as in the second
  // case. Otherwise a missing full-screen mode falls back to the window, and a missing window to
  // mode 1; with neither to be had, the 800x600 mode is taken.
  const Case cases[] = {
      {"as asked", kBoth, kBoth, kAny, 0, 1, 0, 1},
      {"only 8-bit full screens, 16-bit preferred", kNone, kBoth, kNone, 0, 1, 1, 1},
      {"full screen missing: the window", kNone, kNone, kAny, 0, 1, 0, 0},
      {"window missing: mode 1", kLarge, kNone, kNone, 1, 0, 0, 1},
      {"neither: 800x600", kSmall, kSmall, kNone, 0, 1, 0, 2},
      {"640x480 offered by a larger size", kLarge, kLarge, kAny, 0, 3, 0, 3},
  };
  for (const Case& c : cases) {
    NullBackendSetDepthModes(16, c.full16);
    NullBackendSetDepthModes(8, c.full8);
    NullBackendSetWindowModes(c.window);
    // VideoInit writes the depth and mode it settled on into these same globals, so both wishes
    // are set afresh for each case.
    ColourDepthIndex = c.wantDepth;
    g_EngineSettings->word[kEngineSettingDisplayMode] = static_cast<uint32_t>(c.wantMode);
    VideoInit(0);
    EXPECT_EQ(ColourDepthIndex, c.depth) << c.what;
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], static_cast<uint32_t>(c.mode)) << c.what;
  }
}

TEST_F(DisplayModes, NoModeAtAllStopsWithText12) {
  // The exit happens in a child process, so the test program survives and the backend changes stay
  // in the child. The 600x400 screen is needed because Reset allows windows of any size, and a
  // larger screen would still offer the window.
  EXPECT_EXIT(
      {
        NullBackendSetModes(kNone);
        NullBackendSetDisplayInfo(600, 400, 16);
        VideoInit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(DisplayModes, SwitchingModes) {
  VideoInit(1);
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;");
  // The hook's lambda captures nothing, so its counter must be static; it is zeroed by hand
  // because a static keeps its value if the test runs again.
  static int resized;
  resized = 0;
  g_VideoResizeHook = [] { ++resized; };
  // The same mode again changes nothing; forced, it reopens the display.
  NullBackendResetJournal();
  // Passing -1 keeps the current setting.
  EXPECT_EQ(SetDisplayMode(-1, -1, 0), 1);
  EXPECT_STREQ(NullBackendJournal(), "");
  g_DisplayForceReopen = 1;
  EXPECT_EQ(SetDisplayMode(-1, -1, 0), 1);
  g_DisplayForceReopen = 0;
  EXPECT_STREQ(NullBackendJournal(), "close-video;video 1024x768x16 full;");
  EXPECT_EQ(resized, 1);
  // 800x600 shrinks the 1024x768 screen; with the pan flag it pans instead.
  NullBackendResetJournal();
  g_GameSettings->smallDisplay = 1;
  // The display opens at 800x600 while the drawing bitmap stays 1024 wide; g_LastScreenWidth
  // follows the display, not the bitmap.
  EXPECT_EQ(SetScreenMode(2), 1);
  EXPECT_STREQ(NullBackendJournal(), "close-video;video 800x600x16 full;");
  EXPECT_EQ(g_VideoShrink, 1);
  EXPECT_EQ(ScreenBitmap.width, 1024u);
  EXPECT_EQ(g_LastScreenWidth, 800);
  g_GameSettings->panMode = 1;
  // The mode does not change, so without the forced reopening the call would return early and the
  // pan flag would have no effect.
  g_DisplayForceReopen = 1;
  EXPECT_EQ(SetDisplayMode(-1, -1, 0), 1);
  g_DisplayForceReopen = 0;
  EXPECT_EQ(g_VideoShrink, 0);
  EXPECT_EQ(ScreenBitmap.width, 1024u);
  EXPECT_EQ(ScreenBitmap.height, 768u);
  // A mode the table lacks is refused and nothing changes.
  NullBackendSetModes(kLarge);
  // Mode 0 disappears only when the window list is emptied too, since Reset had allowed any window
  // size.
  NullBackendSetWindowModes(kNone);
  ModeTableBuild();
  NullBackendResetJournal();
  g_GameSettings->smallDisplay = 0;
  EXPECT_EQ(SetDisplayMode(-1, 0, 1), 0);
  EXPECT_EQ(SetDisplayMode(-1, 3, 1), 1);
  // The journal covers both calls above: a single close and open shows that the refused mode 0
  // never touched the display.
  EXPECT_STREQ(NullBackendJournal(), "close-video;video 640x480x16 full;");
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 3u);
}

TEST_F(DisplayModes, ResizingTheWindowKeepsItsSize) {
  g_EngineSettings->word[kEngineSettingDisplayMode] = 0;
  static int resized;
  resized = 0;
  g_VideoResizeHook = [] { ++resized; };
  // In mode 0 the new size goes both to the size table and to the engine settings, and the resize
  // hook runs once.
  ScreenResize(900, 700);
  EXPECT_EQ(DisplayModeSizes[0][0], 900);
  EXPECT_EQ(DisplayModeSizes[0][1], 700);
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingWindowWidth], 900u);
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingWindowHeight], 700u);
  EXPECT_EQ(g_LastScreenWidth, 900);
  EXPECT_EQ(resized, 1);
  // A full-screen mode keeps its own size.
  g_EngineSettings->word[kEngineSettingDisplayMode] = 1;
  ScreenResize(640, 480);
  EXPECT_EQ(DisplayModeSizes[1][0], 1024);
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingWindowWidth], 900u);
  // Reset does not restore the size table, so the window's 1024x768 is put back here for the tests
  // that follow.
  DisplayModeSizes[0][0] = 1024;
  DisplayModeSizes[0][1] = 768;
}

}  // namespace
