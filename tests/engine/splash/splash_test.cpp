/*
 * Checks how long ShowSplashScreen holds the game up and which events end the wait. The sound
 * clock is replaced by one that moves only when Sleep is called, so the tests read the waiting
 * time off g_Now without spending it. Events are queued before the call, and the queue count
 * afterwards tells what it consumed.
 */
#include "engine/splash/splash.h"

#include <gtest/gtest.h>

#include "engine/sound/sound_clock.h"
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_null.h"
#include "platform/backend/backend_video.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/image_file_writer.h"

namespace {

uint32_t g_Now = 0;
uint32_t Now() { return g_Now; }
void Sleep(uint32_t ms) { g_Now += ms; }

class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    g_SoundClock = {Now, Sleep};
    g_Now = 1000;
    NullBackendClearEvents();
    BackendSetVideoMode(1024, 768, 16, 0);
  }
  void TearDown() override {
    NullBackendClearEvents();
    SoundClockReset();
  }
  void PutPicture() {
    const ArtPictureRgb p = ArtSplashPicture();
    dirs_.dir().Write("data/splash.bmp", BmpEncode24(p.rgb, p.width, p.height));
  }
  cdv_test::GameDirs dirs_;
};

BackendEvent Event(BackendEventType type) {
  BackendEvent e{};
  e.type = type;
  return e;
}

TEST_F(Splash, WithoutThePictureReturnsAtOnce) {
  ShowSplashScreen();
  EXPECT_EQ(g_Now, 1000u);
}

TEST_F(Splash, WaitsFiveSecondsWhenNothingIsPressed) {
  PutPicture();
  NullBackendPushEvent(Event(kBackendEventMouseMotion));
  ShowSplashScreen();
  EXPECT_EQ(g_Now, 1000u + kSplashWaitMs);
  EXPECT_EQ(NullBackendQueuedEvents(), 1);  // the motion stays queued
}

TEST_F(Splash, KeyEndsTheWaitAndIsConsumed) {
  PutPicture();
  // The motion lies ahead of the key, so the wait must look past it and take out only the key.
  NullBackendPushEvent(Event(kBackendEventMouseMotion));
  NullBackendPushEvent(Event(kBackendEventKeyDown));
  ShowSplashScreen();
  // The key was queued beforehand, yet 10 ms pass on the clock, from 1000 to 1010.
  EXPECT_EQ(g_Now, 1010u);
  EXPECT_EQ(NullBackendQueuedEvents(), 1);
  BackendEvent left;
  ASSERT_TRUE(BackendPollEvent(&left));
  EXPECT_EQ(left.type, kBackendEventMouseMotion);
}

TEST_F(Splash, MouseButtonEndsTheWait) {
  PutPicture();
  NullBackendPushEvent(Event(kBackendEventMouseButtonDown));
  ShowSplashScreen();
  EXPECT_EQ(g_Now, 1010u);
  EXPECT_EQ(NullBackendQueuedEvents(), 0);
}

}  // namespace
