// Headless backend: no display, no sound, a tick count that tests drive.
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"

namespace {
uint32_t g_ticks = 0;
uint64_t g_delayed = 0;
// Plain storage, so that a test program may make the start fail from a static initialiser.
char g_error[256];
bool g_failNextInit = false;
uint32_t g_initFlags = 0;
std::string g_journal;
}  // namespace

int BackendInit(uint32_t flags) {
  if (g_failNextInit) return -1;
  g_error[0] = 0;
  g_initFlags |= flags;
  NullBackendNote("init");
  return 0;
}
void BackendQuit() {
  g_initFlags = 0;
  NullBackendNote("quit");
}
const char* BackendGetError() { return g_error; }
const char* BackendName() { return "null"; }

uint32_t BackendGetTicks() { return g_ticks; }
void BackendDelay(uint32_t ms) {
  g_delayed += ms;
  g_ticks += ms;
}

void NullBackendSetTicks(uint32_t ticks) { g_ticks = ticks; }
uint64_t NullBackendDelayedMs() { return g_delayed; }
void NullBackendResetDelays() { g_delayed = 0; }
uint32_t NullBackendInitFlags() { return g_initFlags; }
int NullBackendCdromStarted() { return (g_initFlags & kBackendInitCdrom) != 0; }
const char* NullBackendJournal() { return g_journal.c_str(); }
void NullBackendResetJournal() { g_journal.clear(); }
void NullBackendNote(const char* entry) {
  g_journal += entry;
  g_journal += ';';
}
void NullBackendFailInit(const char* error) {
  g_failNextInit = error != nullptr;
  std::snprintf(g_error, sizeof g_error, "%s", error ? error : "");
}

struct BackendMutex {
  std::mutex m;
};
BackendMutex* BackendCreateMutex() { return new BackendMutex; }
void BackendDestroyMutex(BackendMutex* m) { delete m; }
void BackendLockMutex(BackendMutex* m) { m->m.lock(); }
void BackendUnlockMutex(BackendMutex* m) { m->m.unlock(); }
