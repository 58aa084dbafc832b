// The game command executor: performs one command on the local world. It
// runs on every machine in the same order at the same minute, so it decides
// only from the command and the shared world; what it does for the local
// player alone (sounds, screens, selections) it does only when the command
// concerns this machine's company.
#pragma once

#include "sim/commands/command_record.h"

// Performs a command given in memory order; the caller owns the buffer.
// A command of an unknown type, of a size other than its type's, whose ids
// no longer name live records, or that asks for what the sender's screen
// would not offer now is refused: it does nothing, identically everywhere,
// and the result is false. True when the command was taken.
bool CommandExecute(const GameCommand* command);

// Says once, in the log and on standard output, that a command of that type
// from that player (the network id of the machine that sent it; the host's
// own in a game alone) was refused.
void CommandReportRefusal(uint32_t type, int32_t sender);
