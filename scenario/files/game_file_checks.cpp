/*
 * Tests player records against the reader's rules and keeps the last refusal text. The pool check
 * applies the single-record check to each used slot and stops at the first problem.
 */
#include "scenario/files/game_file_checks.h"

#include "economy/character_table.h"
#include "economy/player.h"
#include "platform/core/pool.h"
#include "scenario/files/game_file.h"

namespace {
std::string g_LastError;
}

const char* GameFilePlayerProblem(const Player& player, uint32_t id) {
  if (player.id != id) return "a player's id is damaged";
  if (player.character_row < 0 || player.character_row >= kCharacterCount) return "a player's character is out of range";
  return nullptr;
}

const char* GameFilePlayersProblem(const RecordPool* players) {
  if (!players) return nullptr;
  // Slot 0 is skipped, and empty slots are passed over before their record is read.
  for (uint32_t id = 1; id < players->capacity; ++id) {
    if (PoolSlotIsEmpty(players, id)) continue;
    if (const char* why = GameFilePlayerProblem(*static_cast<const Player*>(PoolGet(players, id)), id)) return why;
  }
  return nullptr;
}

const std::string& GameFileLastError() { return g_LastError; }

void GameFileSetLastError(const std::string& why) { g_LastError = why; }
