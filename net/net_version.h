// Protocol version shared by every player of a network game.
#pragma once

// NetGetCommonVersion, the lowest version among the players, is declared with
// the random generator, the first of its users.
#include "platform/core/random.h"

constexpr int kNetOwnVersion = 9012;

// Stand-in control until sessions exist: makes the common version that of an
// older peer (0 restores our own). For tests of the formulas kept for older
// peers.
void NetSetCommonVersionStandIn(int version);
