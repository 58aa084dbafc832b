// The game command executor: performs one command on the local world. It
// runs on every machine in the same order at the same minute, so it decides
// only from the command and the shared world; what it does for the local
// player alone (sounds, screens, selections) it does only when the command
// concerns this machine's company.
#pragma once

#include "sim/commands/command_record.h"

// Performs a command given in memory order; the caller owns the buffer.
// Nothing reports failure: a command of an unknown type, of a size other than
// its type's, or whose ids no longer name live records does nothing,
// identically everywhere.
void CommandExecute(const GameCommand* command);
