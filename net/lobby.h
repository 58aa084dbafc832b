// The lobby: setting up a game before it starts.
#pragma once
#include <cstdint>

// Runs the queued lobby commands (types 1..9) in order; the start command
// ends the pass. Re-entry does nothing.
void RunLobbyMessages();
// The difficulty percentage of the set-up options of the session record
// (levels A and B, the computer count and both handicaps).
int32_t ComputeLobbyDifficulty();
// Hands the current session record to every player as game command 5.
void LobbyBroadcastSession();
