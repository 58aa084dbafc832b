// Protocol version shared by every player of a network game.
#pragma once

constexpr int kNetOwnVersion = 9012;

// The lowest version among the players; our own with fewer than two humans.
int NetGetCommonVersion();
