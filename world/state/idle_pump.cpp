#include "world/state/idle_pump.h"

#include "platform/backend/backend.h"
#include "platform/core/pack.h"
#include "world/state/net_queries.h"
#include "world/state/view_notify.h"

// Sound housekeeping and CD music are the presentation's: it fills them in.
IdlePoll g_IdlePumpPolls[3] = {NetPoll, nullptr, nullptr};
IdlePoll g_IdlePumpInput = nullptr;
int32_t g_IdlePumpHoldOff = 0;

namespace {

int32_t g_Depth = 0;
uint32_t g_LastStart = 0;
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

}  // namespace

void IdlePump() {
  if (g_IdlePumpHoldOff > 0) return;
  const uint32_t now = BackendGetTicks();
  if (g_Depth > 0 && now - g_LastStart < 100) return;
  g_LastStart = now;
  PumpRun run;
  if (g_IdlePumpInput) g_IdlePumpInput();
  g_ViewNotify.DrawSoftwareCursor(now);
  if (After(now, g_NextStatus)) {
    g_ViewNotify.UiSetStatusText("", 0, 0, 0, 0);
    g_NextStatus = now + 1000;
  }
  for (IdlePoll poll : g_IdlePumpPolls)
    if (poll) poll();
}

void StateChangedHook() {}
