#include "sim/clock/game_tick.h"

#include <gtest/gtest.h>

#include "engine/sound/sound_desc.h"
#include "render/map_view.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "tests/sim/clock/sim_world.h"
#include "tests/support/main_view.h"

namespace {

class GameTickTest : public SimWorld {
 protected:
  void SetUp() override {
    SimWorld::SetUp();
    g_GameState.world_running = 1;
    SetDate(1870, 5, 3, 6, 0);
  }
  void TearDown() override {
    CommandSetTickHorizon(0);
    g_OwnCommandMinute = 0;
    SimWorld::TearDown();
  }
  // One frame at that tick; the minutes the clock moved.
  static uint32_t FrameAt(uint32_t tick) {
    NullBackendSetTicks(tick);
    const uint32_t before = g_GameState.clock;
    GameTick();
    return g_GameState.clock - before;
  }
};

TEST_F(GameTickTest, MinutesFromMilliseconds) {
  struct Case {
    int32_t ms;
    uint32_t speed;
    int32_t minutes;
  } cases[] = {{100, 3, 320}, {1000, 10, 57600}, {100, 1, 96}, {5000, 0, 0}, {1000, 7, 16000},
               {1000, 11, 57600}, {1000, 0xFFFFFFFFu, 57600}, {0, 10, 0}};
  for (const Case& c : cases) {
    g_GameState.game_speed = c.speed;
    EXPECT_EQ(GameMinutesFromMs(c.ms), c.minutes) << c.ms << " ms at speed " << c.speed;
  }
}

TEST_F(GameTickTest, StepsAfterAHundredMillisecondsAndCapsStalls) {
  FrameAt(10000);  // the first frame starts the timing with a 1 ms step
  EXPECT_EQ(+g_GameState.last_step_ms, 1u);
  const uint32_t stepped = g_GameState.accumulated_ms;
  EXPECT_EQ(FrameAt(10100), 0u);  // not more than 100 ms yet
  EXPECT_EQ(+g_GameState.accumulated_ms, stepped);
  EXPECT_EQ(FrameAt(10101), 323u);  // 101 ms at speed 3: trunc(101 x 3.2)
  EXPECT_EQ(+g_GameState.last_step_ms, 101u);
  EXPECT_EQ(FrameAt(15101), 3200u);  // a 5 s stall is one step of 1000 ms
  EXPECT_EQ(+g_GameState.last_step_ms, 1000u);
  EXPECT_EQ(+g_GameState.accumulated_ms, stepped + 1101);
  EXPECT_EQ(Count("AdvanceWorld"), 3);
}

TEST_F(GameTickTest, ForcedStepsAndTheSetUpScreens) {
  FrameAt(10000);
  g_ForceStepCount = 1;
  EXPECT_GT(FrameAt(10050), 0u);  // forced within the interval: the clock advances
  EXPECT_EQ(g_ForceStepCount, 0);
  EXPECT_EQ(FrameAt(10060), 0u);
  EXPECT_EQ(+g_GameState.last_step_ms, 50u);

  // Without a running world only screens 11 and 12 step: every frame, at most
  // 100 ms, and no game minutes.
  g_GameState.world_running = 0;
  for (int screen : {11, 12}) {
    g_CurrentScreenMode = screen;
    const uint32_t stepped = g_GameState.accumulated_ms;
    EXPECT_EQ(FrameAt(10090), 0u);
    EXPECT_EQ(+g_GameState.last_step_ms, screen == 11 ? 40u : 1u);
    EXPECT_EQ(FrameAt(15000), 0u);
    EXPECT_EQ(+g_GameState.last_step_ms, 100u);
    EXPECT_GT(+g_GameState.accumulated_ms, stepped);
    NullBackendSetTicks(10089);
    g_LastStepTime = 10089;
  }
  g_CurrentScreenMode = 1;
  const int steps = Count("AdvanceWorld");
  FrameAt(20000);
  EXPECT_EQ(Count("AdvanceWorld"), steps);  // the map screen waits for a world
}

TEST_F(GameTickTest, DialogsAndOtherScreensFreezeTheSinglePlayerClock) {
  struct Case {
    int screen;
    int32_t modal;
    uint32_t runUnderDialogs;
    int32_t players;
    bool clockMoves;
  } cases[] = {
      {1, 0, 0, 0, true},  {1, 1, 0, 0, false}, {1, 1, 1, 0, true},  {4, 0, 0, 0, false},
      {4, 0, 1, 0, true},  {1, 1, 0, 2, true},  {3, 0, 0, 2, true},
  };
  uint32_t tick = 10000;
  for (const Case& c : cases) {
    GameTickReset();
    g_CurrentScreenMode = c.screen;
    ModalDepth = c.modal;
    settings_.words[20] = c.runUnderDialogs;
    SetNetworkPlayers(c.players);
    CommandSetTickHorizon(g_GameState.clock + 5000);
    FrameAt(tick);
    const uint32_t frames = AnimationTick;
    EXPECT_EQ(FrameAt(tick + 500) > 0, c.clockMoves) << c.screen << " " << c.modal << " " << c.runUnderDialogs;
    EXPECT_EQ(AnimationTick, frames + 5);  // animations run on regardless
    tick += 10000;
  }
}

TEST_F(GameTickTest, NetworkStepsArePacedAgainstTheHorizon) {
  SetNetworkPlayers(2);
  // One 200 ms frame at speed 3 is 640 minutes; a second is 3200.
  struct Case {
    int64_t horizon;  // from the clock
    uint32_t ownMinute;
    uint32_t minutes;
  } cases[] = {
      {0, 0, 0},          // at the horizon the clock waits
      {1000, 0, 640},     // well inside it: plain speed
      {200, 0, 200},      // never past it
      {12000, 0, 842},    // behind by more than 3 s of game time: hurried, trunc(640 x 3.95 / 3)
      {20000, 0, 1376},   // trunc(640 x 6.45 / 3)
      {40000, 0, 40000},  // behind by more than 10 s: straight to the horizon
      {1000, 700, 1000},  // an own command waits beyond the step: to the horizon
      {1000, 600, 640},
      {-500, 0, 0},       // a horizon behind the clock stops it
  };
  uint32_t tick = 10000;
  for (const Case& c : cases) {
    FrameAt(tick);
    CommandSetTickHorizon(static_cast<uint32_t>(g_GameState.clock + c.horizon));
    g_OwnCommandMinute = c.ownMinute ? g_GameState.clock + c.ownMinute : 0;
    EXPECT_EQ(FrameAt(tick + 200), c.minutes) << c.horizon << " own " << c.ownMinute;
    tick += 1000;
  }
}

TEST_F(GameTickTest, ModalWaitsHoldOffTheClock) {
  FrameAt(10000);
  NullBackendSetTicks(10200);
  GameTickInModal(0);  // the next clock advance waits 300 ms
  EXPECT_EQ(FrameAt(10350), 0u);
  EXPECT_EQ(+g_GameState.last_step_ms, 350u);  // the world still stepped
  EXPECT_EQ(FrameAt(10600), 0u);  // not more than 100 ms past the held-off time
  EXPECT_GT(FrameAt(10750), 0u);

  NullBackendSetTicks(11000);
  GameTickInModal(2000);
  EXPECT_EQ(FrameAt(11500), 0u);
  EXPECT_EQ(FrameAt(12990), 0u);
  EXPECT_GT(FrameAt(13200), 0u);

  // Without a running world, or inside a step, a modal wait only repaints.
  g_GameState.world_running = 0;
  const uint32_t animation = g_LastAnimationTime;
  NullBackendSetTicks(14000);
  GameTickInModal(500);
  EXPECT_EQ(g_LastAnimationTime, animation);
}

TEST_F(GameTickTest, AnimationFramesAndPhases) {
  cdv_test::MainView main;
  main.SetWords({0, 5, 0, 0, 0, 0, 0});  // zoom 5
  FrameAt(10000);
  const uint32_t frames = AnimationTick, phases = MapAnimationTick;
  FrameAt(10150);  // 150 ms: one frame, 50 ms carried
  FrameAt(10300);  // 150 ms more: two frames, 0 carried
  EXPECT_EQ(AnimationTick, frames + 3);
  // From 6:00 (120 minutes into a ten-hour phase) 480 minutes reach the next phase.
  EXPECT_EQ(MapAnimationTick, phases + 1);
  EXPECT_EQ(PreviousAnimationTick, 0u);
  EXPECT_EQ(MapPaintHold, 0);
}

TEST_F(GameTickTest, MeasurePassesAndViewRedrawsByDetail) {
  cdv_test::MainView main;
  main.SetWords({0, 5, 0, 0, 0, 0, 0});  // zoom 5: d = 2
  const uint32_t a = Add<Building>(g_BuildingPool), b = Add<Building>(g_BuildingPool);
  const Call hookA{"BuildingFrameHook", static_cast<int32_t>(a), 0};
  const Call hookB{"BuildingFrameHook", static_cast<int32_t>(b), 0};
  const Call views{"UiRedrawViews", 1, 0};
  struct Case {
    uint32_t lowBelow, highFrom;  // settings words 4 and 8
    uint32_t speed;
    int32_t hold;  // the map views' paint hold during the measure passes
    std::vector<Call> redraws;
  } cases[] = {
      {5, 5, 3, 0, {hookA, hookB, views, {"AdvanceGameClock", 480, 0}, views}},
      {0, 0, 3, 1, {{"AdvanceGameClock", 480, 0}}},  // far zoom: views neither measured nor redrawn
      {0, 5, 3, 1, {views, {"AdvanceGameClock", 480, 0}, views}},
      {5, 5, 0, 1, {hookA, hookB, views, views}},  // paused: nothing moves but the animations
  };
  for (const Case& c : cases) {
    GameTickReset();
    SetDate(1870, 5, 3, 6, 0);
    g_GameState.game_speed = c.speed;
    settings_.words[4] = c.lowBelow;
    settings_.words[8] = c.highFrom;
    FrameAt(10000);
    const int32_t frame = static_cast<int32_t>(AnimationTick);
    Calls().clear();
    FrameAt(10150);  // one animation frame
    const std::vector<Call> passes = {{"MeasurePass", frame + 1, c.hold}, {"MeasurePass", frame, c.hold}};
    EXPECT_EQ(Only({"MeasurePass"}), passes) << c.lowBelow << " " << c.highFrom << " " << c.speed;
    EXPECT_EQ(Only({"BuildingFrameHook", "UiRedrawViews", "AdvanceGameClock"}), c.redraws)
        << c.lowBelow << " " << c.highFrom << " " << c.speed;
    EXPECT_EQ(MapPaintHold, 0);
    EXPECT_EQ(MoversOnlyPass, 0u);
    // Within the same 100 ms frame nothing is measured.
    Calls().clear();
    g_ForceStepCount = 1;
    FrameAt(10160);
    EXPECT_EQ(Count("MeasurePass"), 0);
  }
}

TEST_F(GameTickTest, ChimesRingOneBellPerTwentyFramesAtMost) {
  struct Case {
    uint32_t counter, frame;
    std::vector<Call> bells;
  } cases[] = {
      {10, 20, {{"SfxPlay", kSoundBellA, 70}}},
      {30, 38, {{"SfxPlay", kSoundBellB, 70}}},
      {14, 36, {{"SfxPlay", kSoundBellB, 70}}},  // a lag of 22: only frames 26..36
      {0, 25, {{"SfxPlay", kSoundBellA, 70}}},  // a lag of 25: only frames 15..25
      {0, 50, {}},                              // frames 40..50 hold no bell
      {0, 215, {{"SfxPlay", kSoundBellA, 70}}}, // a lag over 100: the current frame only
      {0, 216, {}},
      {17, 16, {}},                             // nothing new
  };
  for (const Case& c : cases) {
    Calls().clear();
    g_ChimeCounter = c.counter;
    AnimationTick = c.frame;
    PlayChimes();
    EXPECT_EQ(Only({"SfxPlay"}), c.bells) << c.counter << " to " << c.frame;
    EXPECT_EQ(g_ChimeCounter, c.frame + 1);
  }
  Calls().clear();
  g_ChimeCounter = 0;
  for (AnimationTick = 0; AnimationTick < 400; ++AnimationTick) PlayChimes();
  EXPECT_EQ(Count("SfxPlay"), 20);
}

TEST_F(GameTickTest, FrameRateShownEveryTenthCall) {
  // Ten calls a 100 ms: 100 frames a second; 500 stepped ms a second.
  for (uint32_t c = 0; c < 40; ++c) {
    if (c == 30) settings_.words[18] = 1;  // the history was kept while hidden
    NullBackendSetTicks(5000 + c * 10);
    g_GameState.accumulated_ms = 1000 + c * 5;
    FrameRateText();
  }
  EXPECT_EQ(Only({"FrameRateText"}), (std::vector<Call>{{"FrameRateText", 10000, 50000}}));

  // A short history within one tick shows 0 instead of dividing by zero.
  GameTickReset();
  Calls().clear();
  NullBackendSetTicks(0);
  for (int c = 0; c < 11; ++c) FrameRateText();
  EXPECT_EQ(Only({"FrameRateText"}),
            (std::vector<Call>{{"FrameRateText", 0, 0}, {"FrameRateText", 0, 0}}));
}

}  // namespace
