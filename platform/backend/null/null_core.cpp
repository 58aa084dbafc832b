// Headless backend: no display, no sound, a tick count that tests drive, or
// the monotonic clock for a headless program that plays in real time.
#include <time.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"

namespace {
uint32_t g_Ticks = 0;
uint64_t g_Delayed = 0;
bool g_RealTime = false;
// MonotonicMs reading that goes with the value in g_Ticks; read only while g_RealTime is set.
uint64_t g_RealStart = 0;

uint64_t MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}
// Plain storage, so that a test program may make the start fail from a static initialiser.
char g_Error[256];
bool g_FailNextInit = false;
uint32_t g_InitFlags = 0;
std::string g_Journal;
}  // namespace

int BackendInit(uint32_t flags) {
  // A failing start returns before anything changes, so the text that NullBackendFailInit stored
  // is still there for BackendGetError.
  if (g_FailNextInit) return -1;
  g_Error[0] = 0;
  // Flags add up over repeated starts until BackendQuit clears them.
  g_InitFlags |= flags;
  NullBackendNote("init");
  return 0;
}
void BackendQuit() {
  g_InitFlags = 0;
  NullBackendNote("quit");
}
const char* BackendGetError() { return g_Error; }
const char* BackendName() { return "null"; }

uint32_t BackendGetTicks() {
  // With g_Ticks at 500 and 20 ms gone since g_RealStart this gives 520; the sum wraps at 32 bits.
  return g_RealTime ? g_Ticks + static_cast<uint32_t>(MonotonicMs() - g_RealStart) : g_Ticks;
}
void BackendDelay(uint32_t ms) {
  g_Delayed += ms;
  if (!g_RealTime) {
    g_Ticks += ms;
    return;
  }
  // Split because tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
  const timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  nanosleep(&wait, nullptr);
}

void NullBackendSetTicks(uint32_t ticks) {
  g_Ticks = ticks;
  // The clock starts afresh here, so ticks run on from the value just given.
  if (g_RealTime) g_RealStart = MonotonicMs();
}
void NullBackendUseRealTime(int on) {
  // Read under the old mode before switching, so the count carries on without a jump: 500 ticks
  // plus 20 elapsed ms become the new base of 520.
  g_Ticks = BackendGetTicks();
  g_RealTime = on != 0;
  g_RealStart = MonotonicMs();
}
uint64_t NullBackendDelayedMs() { return g_Delayed; }
void NullBackendResetDelays() { g_Delayed = 0; }
uint32_t NullBackendInitFlags() { return g_InitFlags; }
int NullBackendCdromStarted() { return (g_InitFlags & kBackendInitCdrom) != 0; }
const char* NullBackendJournal() { return g_Journal.c_str(); }
void NullBackendResetJournal() { g_Journal.clear(); }
void NullBackendNote(const char* entry) {
  g_Journal += entry;
  g_Journal += ';';
}
void NullBackendFailInit(const char* error) {
  g_FailNextInit = error != nullptr;
  // Cuts a longer text to 255 characters; null leaves the error empty and lets BackendInit
  // succeed.
  std::snprintf(g_Error, sizeof g_Error, "%s", error ? error : "");
}

struct BackendMutex {
  std::mutex m;
};
BackendMutex* BackendCreateMutex() { return new BackendMutex; }
void BackendDestroyMutex(BackendMutex* m) { delete m; }
void BackendLockMutex(BackendMutex* m) { m->m.lock(); }
void BackendUnlockMutex(BackendMutex* m) { m->m.unlock(); }
