// The lobby: setting up a game before it starts.
#pragma once

// Runs the queued lobby commands (types 1..9) in order; the start command
// ends the pass. Re-entry does nothing.
void RunLobbyMessages();
