// Controls of the null backend, for tests: time, injected input, screen modes.
// Only programs linked with the null backend may call these.
#pragma once
#include <cstdint>
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_video.h"

// Sets the tick count that BackendGetTicks returns.
void NullBackendSetTicks(uint32_t ticks);
// Total milliseconds BackendDelay has been asked to wait since the last reset;
// each delay also advances the ticks by its length.
uint64_t NullBackendDelayedMs();
void NullBackendResetDelays();
void NullBackendPushEvent(const BackendEvent& ev);
void NullBackendClearEvents();
// Mode list the display reports; anySize mimics a driver that takes every size.
void NullBackendSetModes(const BackendModeList& modes);
// Makes the next BackendInit fail with this text (null: succeed again).
void NullBackendFailInit(const char* error);
