#include "world/state/idle_pump.h"

#include "engine/cd_music.h"
#include "engine/display_colours.h"
#include "engine/sfx.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/core/memtrack.h"
#include "platform/core/pack.h"
#include "platform/core/textformat.h"
#include "platform/startup/engine.h"
#include "platform/startup/startup.h"
#include "ui/cursor.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

IdlePoll g_IdlePumpPolls[3] = {NetPoll, SfxHousekeep, CdMusicUpdate};
int32_t g_IdlePumpHoldOff = 0;

namespace {

int32_t g_Depth = 0;
uint32_t g_LastStart = 0;
uint32_t g_NextCursor = 0;
uint32_t g_NextStatus = 0;

// Tick comparisons survive the 32-bit wrap of the tick count.
bool After(uint32_t now, uint32_t mark) { return static_cast<int32_t>(now - mark) > 0; }

// One level of nesting and the pack read position, restored on every way out.
struct PumpRun {
  PumpRun() {
    ++g_Depth;
    PackPushPosition();
  }
  ~PumpRun() {
    PackPopPosition();
    --g_Depth;
  }
};

void DrawSoftwareCursor(uint32_t now) {
  if (g_UiDrawingState[0] != 0 || g_UiDrawingState[1] != 0 || !g_UiCursor || g_UiCursor->hideLevel != 0 ||
      !CursorIsSoftware(g_UiCursor) || !After(now, g_NextCursor))
    return;
  if (g_EngineSettings && g_EngineSettings->word[kEngineSettingShowMemoryStats]) {
    char bytes[32], items[32], line[128];
    FormatNumber(bytes, sizeof bytes, 1, 31, 0, MemTrackLiveBytes());
    FormatNumber(items, sizeof items, 1, 31, 0, MemTrackLiveCount());
    FormatText(line, sizeof line, "[n1]Total memory allocated : % 10s bytes   mem items %8s", bytes, items);
    UiShowBottomMessage(line, 1);
  }
  g_NextCursor = now + 15;
  const int32_t deferred = g_UiDeferredDrawing;
  g_UiDeferredDrawing = 0;
  CursorDraw(g_UiCursor, 0);
  g_UiDeferredDrawing = deferred;
}

}  // namespace

void IdlePump() {
  if (g_IdlePumpHoldOff > 0) return;
  const uint32_t now = BackendGetTicks();
  if (g_Depth > 0 && now - g_LastStart < 100) return;
  g_LastStart = now;
  PumpRun run;
  PumpSDLEvents();
  DrawSoftwareCursor(now);
  if (After(now, g_NextStatus)) {
    UiSetStatusText("", 0, 0, 0, 0);
    g_NextStatus = now + 1000;
  }
  for (IdlePoll poll : g_IdlePumpPolls)
    if (poll) poll();
}

bool GameViewIsDirty() {
  const int32_t* r = FindGameViewScreenRect();
  return r && UiIsRectDirty(r[0], r[1], r[0] + r[2] - 1, r[1] + r[3] - 1);
}

void StateChangedHook() {}

void OnDisplayModeChanged() {
  UiMessage msg{};
  msg.code = 154;
  UiRouteMessage(&msg);
  TerrainImagesClearColourZero();
  ShadeTablesRebuild();
  ShadeTablesAlloc();
  BuildGreenRedRamp();
  BuildUiColours();
  CursorRefreshSaveUnder(g_UiCursor);
}

void OnRepaint() { UiUpdateScreen(1, 1); }
