// Protocol version shared by every player of a network game.
#pragma once

// NetGetCommonVersion, the lowest version among the players, is declared with
// the random generator, the first of its users.
#include "platform/core/random.h"

constexpr int kNetOwnVersion = 9012;
