// The players of a network game.
#pragma once
#include <cstdint>

// Number of network players; 0 outside network play.
int32_t NetGetPlayerCount();
// The record of network player n (from 1): its first word is the player id.
const uint8_t* NetGetPlayer(int32_t n);
uint32_t NetGetOwnPlayerId();
