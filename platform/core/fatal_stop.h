// The fatal stop as every part of the game reaches it (a file that cannot be
// opened, a broken pack, a lost network game). What the layers above must do
// on the way out, they install as hooks.
#pragma once

// Set by the first ShutDown and never cleared; work that only matters to a
// running game is skipped while it is set.
extern bool ShuttingDown;

using EngineHook = void (*)();
// The one stop that ShutDown calls last before ending the process; each module
// start stores its own (the engine's stop, then the game's).
extern EngineHook EngineShutdownHook;
// Run first, before the message: the display leaves a window mode on offer
// for the next start. The graphics engine installs it.
extern EngineHook ShutDownDisplayHook;

// Ends the process: with a message, a fatal stop (exit status 1); without one,
// a quit (exit status 0). Only the first call does anything: a later one (a
// fatal error raised while shutting down) returns at once.
void ShutDown(const char* message);
// ShutDown with language text 2939 naming the file.
void FatalFileError(const char* name);
// The same followed by what is wrong with the file ("missing", "unreadable",
// "not a valid data pack", ...).
void FatalFileProblem(const char* name, const char* problem);
