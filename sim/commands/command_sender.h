// Which commands the host takes from the other players.
#pragma once
#include <cstdint>

// True when the host may queue a command that player `sender` sent as a
// message of length bytes (wire order): a known type whose size word equals
// both its type's size and the length, acting for the sender's own player,
// a company that player chairs, or that company's trains and stations.
// Adjusting cash directly (types 12 and 13) is the host's alone, and only
// the host removes players or re-seeds the game (types 1 and 43). Company 0
// (no company: the editor's and free-edit building) is accepted for clearing,
// track and buildings only in a free-edit game.
bool CommandAcceptedFromPeer(int32_t sender, const uint8_t* body, uint32_t length);
