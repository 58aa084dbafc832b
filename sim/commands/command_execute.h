// The game command executor: performs one command on the local world. It
// runs on every machine in the same order at the same minute, so it decides
// only from the command and the shared world; what it does for the local
// player alone (sounds, screens, selections) it does only when the command
// concerns this machine's company.
#pragma once

#include "sim/commands/command_record.h"

struct RefusalValues;

// Texts of the refusals no limit of the screens words: the world changed
// between the send and the run; the player lacks the cash for the shares,
// or no longer holds those to sell; the sender no longer chairs the company
// the command acts for.
constexpr int32_t kTextCommandNoLongerApplies = 4360;
constexpr int32_t kTextSharesNotAffordable = 4361;
constexpr int32_t kTextSharesNotHeld = 4362;
constexpr int32_t kTextNoLongerChairman = 4351;

// Performs a command given in memory order; the caller owns the buffer.
// A command of an unknown type, of a size other than its type's, whose ids
// no longer name live records, or that asks for what the sender's screen
// would not offer now is refused: it does nothing, identically everywhere,
// and the result is false. True when the command was taken.
bool CommandExecute(const GameCommand* command);
// The language text saying why the last command run was refused (the limit
// that refused it, else kTextCommandNoLongerApplies); 0 when it was taken.
int32_t CommandRefusalText();
// The values that fill that text's %1 and %2 (the name a company already
// has, a limit's amount, a year), as the sender's screen would fill them;
// empty for none.
const RefusalValues& CommandRefusalValues();
// The company a command acts for as the world now stands (a train's or a
// station's owner for theirs); 0 for none.
int32_t CommandActingCompany(const GameCommand* command);

// Says once, in the log and on standard output, that a command of that type
// from that player (the network id of the machine that sent it; the host's
// own in a game alone) was refused, and tells the presentation with the
// sender's player record, the company, the reason and the values that fill
// its text (CommandRefused).
void CommandReportRefusal(uint32_t type, int32_t sender, int32_t player, int32_t company, int32_t reasonText,
                          const RefusalValues* values = nullptr);
