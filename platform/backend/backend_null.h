// Controls of the null backend, for tests: time, injected input, screen modes.
// Only programs linked with the null backend may call these.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_video.h"

// Sets the tick count that BackendGetTicks returns.
void NullBackendSetTicks(uint32_t ticks);
// On: the ticks follow the monotonic clock from their current value and
// BackendDelay sleeps; off (the default): they move only when set or delayed.
void NullBackendUseRealTime(int on);
// Total milliseconds BackendDelay has been asked to wait since the last reset;
// each delay also advances the ticks by its length.
uint64_t NullBackendDelayedMs();
void NullBackendResetDelays();
void NullBackendPushEvent(const BackendEvent& ev);
void NullBackendClearEvents();
// Full-screen mode list the display reports for both depths; anySize mimics a
// driver that takes every size.
void NullBackendSetModes(const BackendModeList& modes);
// The full-screen list of one depth (bits per pixel 16 or 8).
void NullBackendSetDepthModes(int bpp, const BackendModeList& modes);
// What a window may be: any size by default, as on an X server; an empty
// list for a display without windows.
void NullBackendSetWindowModes(const BackendModeList& modes);
// Makes the next BackendInit fail with this text (null: succeed again).
void NullBackendFailInit(const char* error);
// Flags of the last successful BackendInit (0 after BackendQuit).
uint32_t NullBackendInitFlags();
int NullBackendCdromStarted();
// The backend calls that start and stop things, in order, as one text:
// "init;video 1024x768x16;close-video;quit;" (cleared by the reset).
const char* NullBackendJournal();
void NullBackendResetJournal();
void NullBackendNote(const char* entry);
// The data and mask of the last cursor made (BackendCreateCursor), and
// their length in bytes each (0 before the first).
size_t NullBackendLastCursorBits(const uint8_t** data, const uint8_t** mask);
// Application state that BackendGetAppState answers (default: active, both focuses).
void NullBackendSetAppState(uint8_t state);
// Screen size and depth that BackendGetDisplayInfo answers (default 1024x768, 16).
void NullBackendSetDisplayInfo(int w, int h, int bpp);
// Device names of the CD-ROM drives (present only when started with kBackendInitCdrom).
void NullBackendSetCdDrives(const char* const* devices, int count);
// Makes the next full-screen toggles fail (0) or succeed again (1).
void NullBackendAllowFullScreenToggle(int allow);
// The number of events still queued.
int NullBackendQueuedEvents();

// The stand-in sound device: open and unpaused; the rate, format and channels it was opened with;
// making the next opens fail; running its callback once under the device
// lock, as the audio thread would (0 when closed or paused).
struct BackendAudioSpec;
int NullBackendAudioOpen();
BackendAudioSpec NullBackendAudioSpec();
void NullBackendFailAudioOpen(int fail);
int NullBackendAudioRun(uint8_t* stream, int length);
// The stand-in CD drive: a disc of trackCount tracks (stopped), its status
// (SDL's numbers), the track index playing (-1 none) and the open handles.
void NullBackendSetCdDisc(int trackCount);
void NullBackendSetCdStatus(int status);
int NullBackendCdPlaying();
int NullBackendCdOpenCount();
// The stand-in mixer device: whether it opens, and its CD volume.
void NullBackendSetMixer(int present, int cdVolume);
int NullBackendMixerCd();
