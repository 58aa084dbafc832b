/*
 * Turns real milliseconds into game minutes, animation frames and screen updates. GameTick decides
 * whether a step is due, bounds its length and hands it to AdvanceWorld, which moves the animation
 * counters and then, unless the game is frozen, lets StepViewsAndClock redraw the views and
 * advance the game clock. GameTickInModal drives the same path by forcing a step while the map
 * view is dirty. The time stamps at the top are shared by these functions, and 0 in them means
 * that pacing has not started.
 */
#include "sim/clock/game_tick.h"

#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/scenario_start.h"
#include "scenario/settings.h"
#include "sim/clock/game_clock.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/messages/game_message.h"
#include "world/buildings/building_production.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"
#include "world/state/view_state.h"

uint32_t g_LastStepTime = 0;
uint32_t g_LastAnimationTime = 0;
uint32_t g_PreviousAnimationTime = 0;
// A nonzero value forces one step and is then set back to 0, so it acts as a flag, not as a count.
int32_t g_ForceStepCount = 0;
int32_t g_StepFlag = 0;
uint32_t AnimationTick = 0;
uint32_t MapAnimationTick = 0;
uint32_t PreviousAnimationTick = 0;
uint32_t g_PreviousMapAnimationTick = 0;
int32_t MapPaintHold = 0;
uint32_t MoversOnlyPass = 0;
uint32_t g_ChimeCounter = 0;

namespace {

constexpr int kScreenMap = 1;
constexpr int kScreenTrainDetail = 3;
constexpr int kScreenSetup = 11;
constexpr int kScreenCampaign = 12;
constexpr int kSettingLowDetailZoom = 4;
constexpr int kSettingHighDetailZoom = 8;
constexpr int kSettingShowFrameRate = 18;
constexpr int kSettingRunUnderDialogs = 20;

// One f32 per game speed 0..10; 0 is the pause.
const float kSpeedFactors[11] = {0.0f, 0.3f, 0.6f, 1.0f, 1.7f, 2.1f, 3.0f, 5.0f, 8.0f, 12.0f, 18.0f};

// The base trails the accumulator by the part of a frame not yet used. From zero, 250 ms make 2
// frames and leave 50; the next 60 ms complete a third. When the accumulator has wrapped below the
// base, AdvanceWorld pulls the base down to it.
uint32_t g_AnimationBase = 0;
uint32_t g_AnimationAccumulator = 0;
uint32_t g_SidePanelRefreshTime = 0;
uint32_t g_DetailRefreshTime = 0;
uint32_t g_FrameCalls = 0;
uint32_t g_FrameTimes[10];
uint32_t g_StepTimes[10];

bool SinglePlayer() { return NetPlayerCount() < 2; }

bool ClockFrozenByDialogs() {
  return SinglePlayer() && g_ViewNotify.ModalDepth() > 0 && GameSettingsWord(kSettingRunUnderDialogs) == 0;
}

// Minutes of a step in network play: hurried toward the horizon when far
// behind it, and never past it.
int64_t PaceToHorizon(int64_t m) {
  const int64_t h = CommandGetTickHorizon();
  const int64_t t = g_GameState.clock;
  const int64_t a = h - t + m;
  if (a > 0) {
    // Here p is the minutes in one real second at the current speed, and r measures the distance
    // in such seconds. At speed 3, p is 3200; with m 320 and a horizon 18880 ahead, a is 19200, r
    // is 6 and m becomes 320 * 6 / 3 = 640. Above 10 the step goes straight to the horizon.
    const float p = static_cast<float>(GameMinutesFromMs(1000));
    if (p <= 0) {
      m = h - t;
    } else {
      const float r = static_cast<float>(a) / p;
      if (r > 10.0f)
        m = h - t;
      else if (r > 3.0f)
        m = SaturateToInt(static_cast<float>(m) * r / 3.0);
    }
  }
  // When g_OwnCommandMinute lies past the end of this step, the step is set to end at the horizon
  // instead.
  if (g_OwnCommandMinute > t + m && h != 0) m = h - t;
  if (t + m > h) m = h - t;
  // A horizon behind the clock (a peer's error) stops the clock, never turns it back.
  return m < 0 ? 0 : m;
}

uint32_t StepMinutes(uint32_t ms) {
  const int screen = g_ViewNotify.CurrentScreenMode();
  if (screen == kScreenSetup || screen == kScreenCampaign || g_CommandPumpGuard) return 0;
  if (ClockFrozenByDialogs()) return 0;
  int64_t m = GameMinutesFromMs(static_cast<int32_t>(ms));
  if (!SinglePlayer()) m = PaceToHorizon(m);
  return static_cast<uint32_t>(m);
}

// Refreshes the side panel's current list and the status texts once a second.
void RefreshSidePanel(uint32_t now) {
  const int32_t interval = g_LogLevel != 0 ? 1 : 1000;
  if (TicksSince(now, g_SidePanelRefreshTime) <= interval) return;
  g_SidePanelRefreshTime = now;
  switch (g_ViewNotify.SidePanelTab()) {
    case 0:
      if (Control* list = g_ViewNotify.UiFindControl(313)) g_ViewNotify.ControlInvalidate(list);
      break;
    case 1:
      if (Control* list = g_ViewNotify.UiFindControl(317)) {
        // The cached loads of the trains shown are recomputed on their next draw.
        const int32_t top = g_ViewNotify.ListBoxTopRow(list);
        for (int32_t row = top; row < top + g_ViewNotify.ListBoxRowsPerPage(list); ++row) {
          const int32_t id = g_ViewNotify.ListBoxItemAt(list, row);
          if (id > 0 && TrainIsLive(static_cast<uint32_t>(id)))
            GetTrain(static_cast<uint32_t>(id))->cached_load_minute = 0;
        }
        g_ViewNotify.ControlInvalidate(list);
      }
      break;
    case 2:
      if (Control* list = g_ViewNotify.UiFindControl(325)) g_ViewNotify.ControlInvalidate(list);
      break;
    case 3:
      if (Control* list = g_ViewNotify.UiFindControl(321)) g_ViewNotify.ControlInvalidate(list);
      break;
    default:
      break;
  }
  if (g_ViewNotify.SidePanelTab() >= 0 && g_ViewNotify.SidePanelTab() <= 3) g_ViewNotify.DrawStatusDate();
  g_ViewNotify.DrawStatusMoney();
}

// The views before and after the clock advance, the detail screen's refresh,
// the camera and the side panel: only while the clock may run on screen.
void StepViewsAndClock(uint32_t m, int noClock, bool lowDetail, bool highDetail) {
  const int screen = g_ViewNotify.CurrentScreenMode();
  const uint32_t now = BackendGetTicks();
  // On the map, low detail alone skips both redraws in this function, low with high detail keeps
  // them, and without low detail the building hooks run too. Other screens get neither redraws nor
  // hooks.
  if (lowDetail) {
    if (highDetail) {
      MoversOnlyPass = 1;
      SimTrace("UiRedrawViews", 1);
      g_ViewNotify.UiRedrawViews();
    }
  } else {
    if (screen == kScreenMap)
      ForEachInPoolOrder(g_BuildingPool, [](uint32_t id) {
        SimTrace("BuildingFrameHook", static_cast<int32_t>(id));
        BuildingFrameHook(GetBuilding(id));
      });
    MoversOnlyPass = 1;
    if (screen == kScreenMap) {
      SimTrace("UiRedrawViews", 1);
      g_ViewNotify.UiRedrawViews();
    }
  }
  if (screen == kScreenTrainDetail && TicksSince(now, g_DetailRefreshTime) > 3000) {
    g_DetailRefreshTime = now;
    g_ViewNotify.UiPostMessage(150, 703, 0, 0);
    g_ViewNotify.UiPostMessage(150, 780, 0, 0);
    g_ViewNotify.UiPostMessage(150, 717, 0, 0);
  }
  if (m > 0 && noClock == 0) {
    // The clock runs with the flag at 0, and the saved value returns for the redraw after it, so
    // that both redraws are of the same kind.
    const uint32_t movers = MoversOnlyPass;
    MoversOnlyPass = 0;
    AdvanceGameClock(m);
    MoversOnlyPass = movers;
  }
  if (screen == kScreenMap && !(lowDetail && !highDetail)) {
    SimTrace("UiRedrawViews", static_cast<int32_t>(MoversOnlyPass));
    g_ViewNotify.UiRedrawViews();
  }
  MoversOnlyPass = 0;
  IdlePump();
  g_ViewNotify.CameraUpdateFollow();
  if (screen == kScreenMap) RefreshSidePanel(now);
}

}  // namespace

// At speed 3, with factor 1.0, 100 ms give 320 minutes; speed 0 gives none. PaceToHorizon passes
// 1000 to learn the minutes per second.
int32_t GameMinutesFromMs(int32_t ms) {
  uint32_t speed = g_GameState.game_speed;
  if (speed > 10) speed = 10;  // the speed comes from saved bytes
  return SaturateToInt(static_cast<double>(ms) * 3.2 * kSpeedFactors[speed]);
}

void GameTick() {
  IdlePump();
  g_ViewNotify.AmbientSoundTick();
  CommandPumpQueue();
  if (g_ViewNotify.TickSuppressCount() != 0) return;

  const int32_t interval = g_ViewNotify.MoviePlaying() > 0 ? 0 : 100;
  const int screen = g_ViewNotify.CurrentScreenMode();
  ChatExpireLines(0);
  if (screen == kScreenSetup) NetPingAll();

  const uint32_t now = BackendGetTicks();
  const bool running = g_GameState.world_running != 0;
  const bool due = running && TicksSince(now, g_LastStepTime) > interval;
  // The setup and campaign screens do not wait for the interval; elsewhere a call that is neither
  // due nor forced only refreshes the screen.
  if (!due && screen != kScreenSetup && screen != kScreenCampaign && g_ForceStepCount == 0) {
    g_ViewNotify.UiUpdateScreen(1, 0);
    return;
  }
  if (g_ScenarioStartLoading) {
    g_ViewNotify.UiUpdateScreen(1, 0);
    return;
  }
  // One missing stamp restarts both, a millisecond back, so the first step lasts 1 ms rather than
  // the whole time since tick 0.
  if (g_LastAnimationTime == 0 || g_LastStepTime == 0) g_LastAnimationTime = g_LastStepTime = now - 1;
  const bool animate = (running && TicksSince(now, g_LastAnimationTime) > interval) || g_ForceStepCount != 0;
  if (animate) g_LastAnimationTime = now;
  if (TicksSince(now, g_LastStepTime) <= 0) g_LastStepTime = now - 1;
  g_ForceStepCount = 0;

  // A stall turns into one bounded step, never a burst of simulation.
  uint32_t elapsed = now - g_LastStepTime;
  // After a stall of 5 seconds in a running world the step is 1000 ms, and since g_LastStepTime
  // moves to now, the other 4 seconds are dropped.
  const uint32_t cap = running ? 1000 : 100;
  if (elapsed > cap) elapsed = cap;
  g_GameState.last_step_ms = elapsed;
  g_LastStepTime = now;
  g_GameState.accumulated_ms += elapsed;

  AdvanceWorld(elapsed, animate ? 0 : 1);
  g_ViewNotify.UpdateTrainSounds(0, 0);
  if (g_ViewNotify.ModalDepth() > 0 && g_ViewNotify.UiFindControl(505)) PlayChimes();
  IdlePump();
}

void AdvanceWorld(uint32_t ms, int noClock) {
  // A step asked for from within a step returns at once. The flag is cleared as the last act,
  // after the message queue has run.
  if (g_StepFlag) return;
  ++RepaintHoldCount;
  g_StepFlag = 1;
  SimTrace("AdvanceWorld", static_cast<int32_t>(ms), noClock);

  const int screen = g_ViewNotify.CurrentScreenMode();
  const uint32_t clock = g_GameState.clock;
  const uint32_t m = StepMinutes(ms);

  bool lowDetail = false, highDetail = false;
  if (screen == kScreenMap) {
    if (const int32_t* view = g_ViewNotify.FindGameViewData()) {
      // The two tests can both hold: a zoom word of 2 gives d = 5, which settings of 4 and 6 count
      // as low and high at once.
      const int64_t d = 7 - view[kViewWordZoom];
      lowDetail = d > GameSettingsWord(kSettingLowDetailZoom);
      highDetail = d <= GameSettingsWord(kSettingHighDetailZoom);
    }
  }

  g_ViewNotify.MeasureAnimationBegin();
  g_ViewNotify.ViewIdleUpdate(BackendGetTicks());

  g_AnimationBase = g_AnimationBase < g_AnimationAccumulator ? g_AnimationBase : g_AnimationAccumulator;
  g_AnimationAccumulator += ms;
  const uint32_t frames = (g_AnimationAccumulator - g_AnimationBase) / 100;
  g_AnimationBase += 100 * frames;
  // Counts the 600-minute marks crossed: from clock 1150 with m 100, 1250 / 600 is 2 and 1150 /
  // 600 is 1, so phase is 1.
  const uint32_t phase = (clock + m) / 600 - clock / 600;

  if (g_ViewNotify.MoviePlaying() > 0 || frames != 0 || (phase != 0 && screen == kScreenMap)) {
    // Two measure passes, before and after the counters move, find what changes.
    const bool hold = lowDetail || (m == 0 && phase == 0 && GameSettingsWord(kSettingRunUnderDialogs) == 0);
    if (hold) ++MapPaintHold;
    g_ViewNotify.SetAnimationPass(1);
    // The passes see the counters mirrored: with MapAnimationTick 7 and phase 1, the first has 8
    // as previous and 7 as current, the second 7 and 8. Outside the passes the previous values are
    // 0.
    g_PreviousMapAnimationTick = MapAnimationTick + phase;
    PreviousAnimationTick = AnimationTick + frames;
    SimTrace("MeasurePass", static_cast<int32_t>(PreviousAnimationTick), MapPaintHold);
    g_ViewNotify.UiRedrawAllWindows();
    g_PreviousMapAnimationTick = MapAnimationTick;
    PreviousAnimationTick = AnimationTick;
    MapAnimationTick += phase;
    AnimationTick += frames;
    SimTrace("MeasurePass", static_cast<int32_t>(PreviousAnimationTick), MapPaintHold);
    g_ViewNotify.UiRedrawAllWindows();
    g_PreviousMapAnimationTick = 0;
    PreviousAnimationTick = 0;
    g_ViewNotify.SetAnimationPass(0);
    if (hold) --MapPaintHold;
  }

  g_ViewNotify.MeasureAnimationEnd();
  IdlePump();
  g_ViewNotify.AddMeasuredDirtyRect();

  // With one player and setting 20 at 0, an open modal or a screen other than the map holds back
  // the clock, the views and the side panel; the animation counters above have still moved.
  const bool frozen =
      SinglePlayer() && GameSettingsWord(kSettingRunUnderDialogs) == 0 &&
      (screen != kScreenMap || g_ViewNotify.ModalDepth() > 0);
  if (!frozen) StepViewsAndClock(m, noClock, lowDetail, highDetail);

  FrameRateText();
  IdlePump();
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(1, 0);
  IdlePump();
  GameMessageQueueRun();
  g_StepFlag = 0;
}

void GameTickInModal(uint32_t ms) {
  const uint32_t now = BackendGetTicks();
  const bool single = SinglePlayer();
  if (g_GameState.world_running == 0 || g_StepFlag) {
    g_ViewNotify.UiUpdateScreen(1, 0);
    return;
  }
  if (g_ViewNotify.GameViewIsDirty()) {
    ++RepaintHoldCount;
    // The stamp goes back 300 ms but not past the previous one: 5000 with 4800 before it would
    // reach 4700 and stops at 4800.
    if (single && TicksSince(g_LastAnimationTime, g_PreviousAnimationTime) < 2000) {
      const uint32_t earlier = g_LastAnimationTime - 300;
      g_LastAnimationTime = TicksSince(earlier, g_PreviousAnimationTime) > 0 ? earlier : g_PreviousAnimationTime;
    }
    g_ForceStepCount = 1;
    GameTick();
    --RepaintHoldCount;
    g_ViewNotify.UiUpdateScreen(1, 0);
    g_PreviousAnimationTime = g_LastAnimationTime;
    g_LastAnimationTime = now;
  } else {
    if (Control* movie = g_ViewNotify.UiFindControl(251)) g_ViewNotify.MovieRefresh(movie, 1);
    g_ViewNotify.UiUpdateScreen(1, 0);
    g_PreviousAnimationTime = g_LastAnimationTime;
    // A stamp ahead of the present keeps animate false in GameTick, so with one player the clock
    // rests until 300 ms plus the interval have passed, unless a step is forced.
    if (single) g_LastAnimationTime = now + 300;
  }
  if (ms != 0 && single) g_LastAnimationTime = now + ms;
}

void PlayChimes() {
  const uint32_t frame = AnimationTick;
  // g_ChimeCounter is the next frame to check. More than 100 frames behind, it restarts at the
  // current frame; 10 to 100 behind, it moves to 10 frames back, so at most 11 frames are looked
  // at. The bells fall on remainders 15 and 35 of 40, so they alternate 20 frames apart.
  if (TicksSince(frame, g_ChimeCounter) > 100) g_ChimeCounter = frame;
  if (TicksSince(frame, g_ChimeCounter) > 9) g_ChimeCounter = frame - 10;
  for (uint32_t v = g_ChimeCounter; TicksSince(frame, v) >= 0; ++v) {
    if (v % 40 == 35) {
      SimTrace("SfxPlay", kSoundBellB, 70);
      g_ViewNotify.SfxPlay(kSoundBellB, 0, 70, -1, 0);
    } else if (v % 40 == 15) {
      SimTrace("SfxPlay", kSoundBellA, 70);
      g_ViewNotify.SfxPlay(kSoundBellA, 0, 70, -1, 0);
    }
  }
  g_ChimeCounter = frame + 1;
}

void FrameRateText() {
  const uint32_t c = g_FrameCalls++;
  if (c % 10 != 0) return;
  const uint32_t slot = (c / 10) % 10;
  const uint32_t now = BackendGetTicks();
  if (GameSettingsWord(kSettingShowFrameRate)) {
    double f = 0.0, s = 0.0;
    if (c > 29) {
      // Three slots back is 30 calls ago: at c = 50 the slot is 5 and j is 2, filled at c = 20. If
      // those calls took 1.5 seconds, f is 20; s is the stepped milliseconds per real second.
      const uint32_t j = (slot + 7) % 10;
      if (now != g_FrameTimes[j]) {
        const double seconds = (now - g_FrameTimes[j]) / 1000.0;
        f = 30.0 / seconds;
        s = (g_GameState.accumulated_ms - g_StepTimes[j]) / seconds;
      }
    } else if (now != g_FrameTimes[0]) {
      // A history shorter than one tick measures nothing: the rate shows 0.
      f = c / ((now - g_FrameTimes[0]) / 1000.0);
    }
    SimTrace("FrameRateText", SaturateToInt(f * 100), SaturateToInt(s * 100));
    char frameRate[32], stepRate[32], line[256];
    FormatNumber(frameRate, sizeof frameRate, 2, 10, 0, f);
    FormatNumber(stepRate, sizeof stepRate, 2, 10, 0, s);
    FormatText(line, sizeof line, GetText(66), frameRate, stepRate);
    g_ViewNotify.UiShowBottomMessage(line, 0);
  }
  g_StepTimes[slot] = g_GameState.accumulated_ms;
  g_FrameTimes[slot] = now;
}

void FrameTickResetPacing() {
  // The zeros make GameTick start its pacing afresh, while the animation counters and the step
  // flags stay as they are.
  g_LastStepTime = g_LastAnimationTime = g_PreviousAnimationTime = 0;
  g_SidePanelRefreshTime = 0;
}

void GameTickReset() {
  g_LastStepTime = g_LastAnimationTime = g_PreviousAnimationTime = 0;
  // Because g_StepFlag is cleared too, a call from inside AdvanceWorld would let a nested step
  // begin.
  g_ForceStepCount = g_StepFlag = 0;
  AnimationTick = MapAnimationTick = PreviousAnimationTick = g_PreviousMapAnimationTick = 0;
  MapPaintHold = 0;
  MoversOnlyPass = 0;
  g_ChimeCounter = 0;
  g_AnimationBase = g_AnimationAccumulator = 0;
  g_SidePanelRefreshTime = g_DetailRefreshTime = 0;
  g_FrameCalls = 0;
  for (int i = 0; i < 10; ++i) g_FrameTimes[i] = g_StepTimes[i] = 0;
}
