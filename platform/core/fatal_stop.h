// The fatal stop as the core services reach it (a file that cannot be opened,
// a broken pack). The engine start and stop, above the core, provides it.
#pragma once

// Set by the first ShutDown and never cleared; work that only matters to a
// running game is skipped while it is set.
extern bool ShuttingDown;

// Ends the process: with a message, a fatal stop (exit status 1); without one,
// a quit (exit status 0). Only the first call does anything: a later one (a
// fatal error raised while shutting down) returns at once.
void ShutDown(const char* message);
// ShutDown with language text 2939 naming the file.
void FatalFileError(const char* name);
// The same followed by what is wrong with the file ("missing", "unreadable",
// "not a valid data pack", ...).
void FatalFileProblem(const char* name, const char* problem);
