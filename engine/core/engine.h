// The engine core: its reference-counted start and stop, its hook slots, and
// the tick-based waits. The settings record and the fatal stop are the core's.
#pragma once
#include <cstdint>

#include "platform/core/engine_settings.h"
#include "platform/core/fatal_stop.h"

// Called by WaitUntil and by the UI's waiting loops (the game installs its idle pump).
extern EngineHook EngineIdleHook;
// Called by WaitUntil after the idle hook: the event pump, which lives in the
// UI's input layer and is installed at start-up (PumpSDLEvents).
extern EngineHook EngineEventPumpHook;

// SDL CD-ROM drive holding the game CD; -1 when none was recognised. The CD
// probe at start-up sets it, EngineInit hands it to the CD music.
extern int CdDriveIndex;

// (width, height) per display mode; mode 0 takes the window size from the settings.
extern int DisplayModeSizes[4][2];
// Colour depth in use: 0 16-bit, 1 8-bit.
extern int ColourDepthIndex;

// Number of EngineInit calls not yet matched by EngineShutdown.
int EngineRefCount();

void EngineInit();
void EngineShutdown();
void InitDisplayMode();
void ShutdownSDL();

// Counts, logs and prints a warning (language texts 2940 and 2941); at most 5.
void ReportWarning(int suppress, const char* text, int number);

// Polling waits: input and the idle hook keep running; the only sleeps are the
// event pump's. Both return the tick count reached.
int Delay(int ms);
int WaitUntil(uint32_t tick);
