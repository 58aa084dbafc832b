// The movie windows as the game plays them: a background movie in its
// window behind the screens, refusing a second movie and staying until it is
// closed after its end; a modal movie on a full-screen display switching to
// 640 x 480 and back, played out or skipped at once; the scenario end's
// movie through the model's notice.
#include "screens/movies/movie_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/pack_item_names.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/core/engine_settings.h"
#include "platform/port/jorv_config.h"
#include "tests/support/headless_game.h"
#include "tools/lib/smjpeg_writer.h"
#include "ui/movie/movie.h"
#include "world/state/view_notify.h"

namespace {

int g_Ends = 0;
int g_WidthAtEnd = 0;
void CountEnd() {
  ++g_Ends;
  g_WidthAtEnd = static_cast<int>(ScreenBitmap.width);
}

class MovieWindows : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {kMovieBackgroundLayout, kMovieWindowedLayout, kMovieFullScreenLayout}) items.push_back(n);
    // An 8-bit display loads its palette and colour cube.
    for (int n = 0; n < kPaletteItemCount; ++n) {
      char name[32];
      PaletteItemName(name, sizeof name, n);
      items.push_back(name);
      InverseCubeItemName(name, sizeof name, n);
      items.push_back(name);
    }
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    PutKitMoviesSilent();
    g_Ends = 0;
    // A windowed display unless a test opens a full-screen one.
    ownSettings_ = !g_EngineSettings;
    InitSettings();
    g_EngineSettings->word[kEngineSettingDisplayMode] = 0;
  }
  void TearDown() override {
    MarkMovieFinished();
    CloseFinishedMovieWindow();
    jorv_remove_config("nosound");
    if (ownSettings_) {
      std::free(g_EngineSettings);
      g_EngineSettings = nullptr;
      ColourDepthIndex = 0;
    }
    HeadlessGame::TearDown();
  }
  // A full-screen display in 1024 x 768 at the given depth.
  void OpenDisplay(int depth) {
    BitmapFreePixels(&ScreenBitmap);
    g_EngineSettings->word[kEngineSettingDisplayMode] = 1;
    g_EngineSettings->word[kEngineSettingColourDepth] = static_cast<uint32_t>(depth);
    ColourDepthIndex = depth;
    VideoInit(1);
  }
  bool ownSettings_ = false;
};

TEST_F(MovieWindows, BackgroundMovieStaysUntilClosedAfterItsEnd) {
  ASSERT_EQ(PlayMovie(1, nullptr), 1);
  EXPECT_EQ(BackgroundMovieCount(), 1);
  EXPECT_EQ(MovieWindowPlaying(), 1);
  ASSERT_NE(UiFindControl(kMovieWindowControl), nullptr);
  cdv_test::ExpectScreenPicture("movie_window");
  // A second movie while one plays behind the screens: refused.
  EXPECT_EQ(PlayMovie(31, CountEnd), 0);
  EXPECT_EQ(g_Ends, 0);
  EXPECT_EQ(CurrentMovie(), 1);
  // The dispatcher's call moves it on; it ends, and its window stays until
  // the next call.
  NullBackendSetTicks(BackendGetTicks() + 2000);
  for (int i = 0; i < 100 && !MovieFinished(); ++i) CloseFinishedMovieWindow();
  EXPECT_EQ(MovieFinished(), 1);
  EXPECT_NE(UiFindControl(kMovieWindowControl), nullptr);
  EXPECT_EQ(BackgroundMovieCount(), 1);
  CloseFinishedMovieWindow();
  EXPECT_EQ(UiFindControl(kMovieWindowControl), nullptr);
  EXPECT_EQ(BackgroundMovieCount(), 0);
  EXPECT_EQ(MovieWindowPlaying(), 0);
  EXPECT_EQ(CurrentMovie(), -1);
  EXPECT_EQ(PlayMovie(31, CountEnd), 1);
  EXPECT_EQ(g_Ends, 1);
}

// The sound-only campaign animations finish by the dispatcher's calls alone.
TEST_F(MovieWindows, SoundOnlyMovieEndsInTheMessageLoop) {
  ASSERT_EQ(PlayMovie(50, nullptr), 1);
  cdv_test::PlayerScript p;
  p.Do([] { NullBackendSetTicks(BackendGetTicks() + 2000); }).Until([] { return MovieWindowPlaying() == 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(UiFindControl(kMovieWindowControl), nullptr);
}

TEST_F(MovieWindows, FullScreenMovieRestoresTheDisplay) {
  const struct {
    const char* what;
    int depth;
    bool skip;
  } cases[] = {{"played out", 0, false}, {"skipped at once", 0, true}, {"from 8 bits", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDisplay(c.depth);
    g_Ends = 0;
    NullBackendResetJournal();
    if (c.skip) {
      BackendEvent key{};
      key.type = kBackendEventKeyDown;
      NullBackendPushEvent(key);
    }
    const uint32_t before = BackendGetTicks();
    ASSERT_EQ(PlayMovie(31, CountEnd), 1);
    EXPECT_EQ(g_Ends, 1);
    EXPECT_EQ(g_WidthAtEnd, 1024);  // the end callback runs once the display is back
    EXPECT_NE(std::string(NullBackendJournal()).find("video 640x480x16 full"), std::string::npos);
    EXPECT_EQ(ColourDepthIndex, c.depth);
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingColourDepth], static_cast<uint32_t>(c.depth));
    EXPECT_EQ(ScreenBitmap.width, 1024u);
    EXPECT_EQ(MovieWindowPlaying(), 0);
    EXPECT_EQ(CurrentMovie(), -1);
    EXPECT_EQ(UiFindControl(kMovieWindowControl), nullptr);
    // The key ends it before its third picture (at 250 ms); played out it
    // runs past its last (at 375 ms) to the time of its end chunk. Without
    // a picture compressor the kit writes no picture movie: it ends at once.
    if (c.skip || !JpegAvailable()) EXPECT_LT(BackendGetTicks() - before, 300u);
    else EXPECT_GE(BackendGetTicks() - before, 300u);
    CloseDisplay();
  }
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
}

// On a windowed display the modal movie keeps the display as it is.
TEST_F(MovieWindows, ModalMovieInAWindow) {
  ASSERT_EQ(PlayMovie(31, CountEnd), 1);
  EXPECT_EQ(g_Ends, 1);
  EXPECT_EQ(g_WidthAtEnd, 1024);
  EXPECT_EQ(MovieWindowPlaying(), 0);
}

TEST_F(MovieWindows, TheScenarioEndsMoviePlaysThroughTheNotice) {
  const uint32_t before = BackendGetTicks();
  g_ViewNotify.PlayMovie(31, 0);
  EXPECT_GE(MovieFinishedAt(), before + (JpegAvailable() ? 300u : 0u));
  EXPECT_EQ(CurrentMovie(), -1);
  EXPECT_EQ(MovieWindowPlaying(), 0);
}

TEST_F(MovieWindows, NumbersOutsideTheTablePlayNothing) {
  for (int32_t n : {-1, 0, 105}) {
    EXPECT_EQ(PlayMovie(n, CountEnd), 0) << n;
    EXPECT_EQ(MovieWindowPlaying(), 0);
  }
  EXPECT_EQ(g_Ends, 0);
}

}  // namespace
