// The game clock and its periodic passes. Game time moves only here: the
// clock is cut at every due command and every day end, and the day end runs
// the week, month and year ends by nesting, in a fixed order on every peer.
#pragma once
#include <cstdint>

// Nesting depth of AdvanceGameClock.
extern int32_t g_ClockNestingDepth;
// Real milliseconds spent in outermost clock advances.
extern uint32_t g_ClockRealMsTotal;
// Set when track changes deferred the regrouping of station networks; the
// month end runs it.
extern int32_t g_StationNetworkUpdateRequest;
// Set by the month end when an autosave is due; the game key handler saves.
extern int32_t g_AutosaveDue;

// Advances the clock and date by m minutes, running due commands at their
// minute and the passes at each day end.
void AdvanceGameClock(uint32_t m);
// The passes, each called at 23:59 of the last day of its period; each ends by
// moving the clock one minute on, into the next day, through exactly one pass.
void EndOfDay();
void EndOfWeek();
void EndOfMonth();
void EndOfYear();
// The weekly update of buildings and stations; also run at each year end.
void WeeklyPass();
// Moves every train by m minutes, in pool order.
void MoveAllTrains(uint32_t m);
