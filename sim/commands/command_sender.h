// Which commands the host takes from the other players.
#pragma once
#include <cstdint>

#include "sim/commands/command_queue.h"

// True when the host may queue a command that player `sender` sent as a
// message of length bytes (wire order): a known type whose size word equals
// both its type's size and the length, acting for the sender's own player,
// a company that player chairs, or that company's trains and stations. The
// lobby's map choice, set-up and start are the host's alone.
// Adjusting cash directly (types 12 and 13) is the host's alone, and only
// the host removes players or re-seeds the game (types 1 and 43). Company 0
// (no company: the editor's and free-edit building) is accepted for clearing,
// track and buildings only in a free-edit game.
bool CommandAcceptedFromPeer(int32_t sender, const uint8_t* body, uint32_t length);

// The same rules for a command (memory order) about to run: a command of
// another player than the host runs only while they still hold, as the world
// now stands (a train id may name another company's train by then). The
// host's own commands always run.
bool CommandActsForSender(const GameCommand* command, const CommandOrigin& origin);

// The player record of the machine a queued command came from: in network
// play the human player of the sender (the host's for its own), 0 when no
// player of the world is; alone, the current player.
int32_t CommandSenderPlayer(const CommandOrigin& origin);
