/*
 * Steps the ambient sound tick over a hand-set clock and checks which sound it plays, how loud,
 * and when the next may come. Two global times carry over from tick to tick: the last check and
 * the last play. CheckAt moves the first far back and returns the plays of a single tick, so a
 * test sets the screen and the last play beforehand.
 */
#include "screens/main/ambient_sound.h"

#include <gtest/gtest.h>

#include "engine/sound/sound_desc.h"
#include "render/sound/ambient_sounds.h"
#include "screens/campaign/campaign.h"
#include "tests/sim/clock/sim_world.h"
#include "tests/support/main_view.h"

namespace {

class AmbientSound : public SimWorld {
 protected:
  void TearDown() override {
    AmbientSoundState = {};
    g_CampaignScrollOffset = 0;
    g_CampaignState = 0;
    SimWorld::TearDown();
  }
  // A check long after the last one: the random draw can no longer hold the
  // sound back, so only the waits and the screen decide.
  static std::vector<Call> CheckAt(uint32_t tick) {
    Calls().clear();
    // For an early tick such as 135001 this wraps below zero, but the unsigned difference from the
    // tick is still 400000.
    g_AmbientLastCheck = tick - 400000;
    NullBackendSetTicks(tick);
    AmbientSoundTick();
    return Only({"SfxPlay"});
  }
};

TEST_F(AmbientSound, QuietForThirtyFiveSecondsAfterAChangeOfScreen) {
  NullBackendSetTicks(100000);
  SetScreen(4, 0);
  for (uint32_t t = 100000; t <= 135000; t += 500) {
    NullBackendSetTicks(t);
    AmbientSoundTick();
  }
  // Counted before CheckAt, which clears the calls. The wait must be exceeded, not just reached:
  // 135000 is 35000 ms after the change and still quiet, 135001 plays.
  EXPECT_EQ(Count("SfxPlay"), 0);
  EXPECT_EQ(CheckAt(135001), (std::vector<Call>{{"SfxPlay", kSoundTrainIn, 90}}));
  EXPECT_EQ(g_AmbientLastPlay, 135001u);
  // The next may come 65 s later.
  EXPECT_TRUE(CheckAt(200001).empty());
  EXPECT_EQ(CheckAt(200002).size(), 1u);
}

TEST_F(AmbientSound, ChecksAtMostOnceASecond) {
  NullBackendSetTicks(500000);
  AmbientSoundResetTimer();
  g_AmbientLastPlay = 0;
  // At 999 ms after the reset the last check stays put, at 1000 ms it moves: this limit is met on
  // reaching it, unlike the waits between plays.
  NullBackendSetTicks(500999);
  AmbientSoundTick();
  EXPECT_EQ(g_AmbientLastCheck, 500000u);
  NullBackendSetTicks(501000);
  AmbientSoundTick();
  EXPECT_EQ(g_AmbientLastCheck, 501000u);
}

TEST_F(AmbientSound, BirdsOverTheMapByZoomNeighboursAndSeason) {
  cdv_test::MainView main;
  main.SetWords({0, 0, 0, 0, 0, 0, 0});
  int32_t* view = main.data();
  g_CurrentScreenMode = 1;
  struct Case {
    int32_t zoom, roost, jungle, flyby, month;
    std::vector<Call> sound;
  } cases[] = {
      {6, 55, 0, 0, 1, {{"SfxPlay", kSoundRoost, 55}}},      // close in: the roost
      {4, 55, 0, 0, 1, {{"SfxPlay", kSoundHawk, 70}}},       // farther out it is not heard
      {4, 55, 33, 0, 1, {{"SfxPlay", kSoundAfrica, 33}}},
      {5, 0, 0, 0, 1, {{"SfxPlay", kSoundHawk, 40}}},
      {3, 0, 0, 0, 4, {{"SfxPlay", kSoundGeese, 100}}},
      {2, 0, 0, 0, 10, {{"SfxPlay", kSoundGeese, 30}}},
      {2, 0, 0, 0, 12, {{"SfxPlay", kSoundHawk, 30}}},
      {3, 0, 0, 1, 4, {{"SfxPlay", kSoundFlyBy, 100}}},
      {1, 0, 0, 0, 4, {}},  // too far out for birds
      {7, 0, 0, 0, 4, {}},
  };
  uint32_t tick = 1000000;
  for (const Case& c : cases) {
    view[1] = c.zoom;
    AmbientSoundState.roost_volume = c.roost;
    AmbientSoundState.jungle_volume = c.jungle;
    AmbientSoundState.flyby_near = c.flyby;
    g_GameState.date.month = static_cast<uint8_t>(c.month);
    // 70 s back is past the 65 s wait, so a silent row is silent because of its zoom.
    g_AmbientLastPlay = tick - 70000;
    EXPECT_EQ(CheckAt(tick), c.sound) << "zoom " << c.zoom << " month " << c.month;
    EXPECT_EQ(g_AmbientLastPlay, tick);  // the wait starts again, sound or not
    tick += 1000000;
  }
}

TEST_F(AmbientSound, PigeonsOverTheCampaign) {
  g_CurrentScreenMode = 12;
  // The volume falls with the distance from 701 on either side: 512 off gives 90, 513 off 80, 1346
  // off (scroll 2047) 64.
  struct Case {
    int32_t scroll;
    int volume;
  } cases[] = {{701, 100}, {701 + 512, 90}, {701 - 513, 80}, {0, 77}, {2047, 64}, {701 + 4096, 25}};
  uint32_t tick = 1000000;
  for (const Case& c : cases) {
    g_CampaignScrollOffset = c.scroll;
    g_AmbientLastPlay = tick - 70000;
    EXPECT_EQ(CheckAt(tick), (std::vector<Call>{{"SfxPlay", kSoundPigeons, c.volume}})) << c.scroll;
    // The wait after a pigeon is 95 s.
    EXPECT_TRUE(CheckAt(tick + 95000).empty());
    EXPECT_EQ(CheckAt(tick + 95001).size(), 1u);
    tick += 1000000;
  }
  g_CampaignState = 1;
  g_AmbientLastPlay = tick - 70000;
  EXPECT_TRUE(CheckAt(tick).empty());
  // Unlike the silent zooms over the map, this silence does not start the wait again.
  EXPECT_EQ(g_AmbientLastPlay, tick - 70000);
}

TEST_F(AmbientSound, OtherScreensStayQuiet) {
  for (int screen : {2, 3, 6, 7, 8, 9, 11}) {
    g_CurrentScreenMode = screen;
    // With the last play at 0 the wait is long over by 1000000, so the screen alone keeps it
    // quiet.
    g_AmbientLastPlay = 0;
    EXPECT_TRUE(CheckAt(1000000).empty()) << screen;
    EXPECT_EQ(g_AmbientLastPlay, 0u);
  }
}

}  // namespace
