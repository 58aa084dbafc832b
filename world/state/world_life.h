// A world's life: made empty at a size, started as a game or in the map
// editor, and released. The command and packet pools outlive worlds.
#pragma once
#include <cstdint>

// Releases the current world and makes an empty world of w x h cells with the
// defaults of a new map; a size outside the editor's range is refused (false)
// and the current world is kept.
bool WorldNew(int32_t w, int32_t h);
// The same for a world whose every cell a file is about to overwrite: the
// cells get no terrain variants (no draws of the game generator) and no
// flags, which the file's cells and the rebuild after a read replace.
bool WorldNewForFile(int32_t w, int32_t h);
// Counts the worlds made in this run: what is kept per world (the saved
// view places) knows from it when a new one was made.
extern uint32_t g_WorldSerial;
// Releases the world's objects, pools and grids.
void WorldClear();
// The shutdown release: the world, the run-long images and fonts and the
// command and packet pools.
void WorldFree();
// Sets up players and companies on a world just made or read: from the
// session's slots in a game, as the editor's human players in the editor.
void GameStartOnWorld();
// Prepares a scenario start from the session's options and start year.
void ApplyScenarioOptions();
// Starts the lock-step at the current minute: the horizon there, no own
// command pending, and the host's batches sent. A scenario start and a
// loaded game both go on from here.
void StartLockStepAtClock();
// Empties the two command queues, the held batches and the delayed packets.
void FreeCommandQueues();
// Redraws the map and refills the main screen's lists after a load.
void RefreshAllViews();
// Shows the paused notice when the game speed is 0 and places the speed gauge.
void ShowPausedNotice();

// The scenario start is running (set by ApplyScenarioOptions).
extern uint32_t g_ScenarioRunning;
