// Checks of the game file reader that the writer applies to the world in play
// too, so that a file is never written that the reader would refuse.
#pragma once
#include <cstdint>
#include <string>

struct Player;
struct RecordPool;

// Why the reader refuses this player record of slot id, or null when it
// takes it.
const char* GameFilePlayerProblem(const Player& player, uint32_t id);

// The first player of the pool the reader would refuse, as its reason; null
// when every player would be read back.
const char* GameFilePlayersProblem(const RecordPool* players);

// Sets the text GameFileLastError answers.
void GameFileSetLastError(const std::string& why);
