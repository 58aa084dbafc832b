// A played world for the file tests: the scripted game a few weeks in, with
// a train on its path, the game's directories in a temporary folder, and
// helpers to take a written file's bytes and to offer bytes as a memory file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/file_slot.h"
#include "platform/port/jorv_config.h"
#include "tests/support/game_dirs.h"
#include "tests/support/scripted_game.h"

namespace cdv_test {

constexpr uint32_t kSavedGameSeed = 20240531;
constexpr uint32_t kSavedGameDays = 45;

// The bytes of a kept memory file.
inline std::vector<uint8_t> MemoryFileBytes(const char* name) {
  std::vector<uint8_t> bytes;
  const int slot = FileSlotOpen(name, kFileSlotReopenMemory, 0, 0);
  if (slot < 0) return bytes;
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &buffer, &length);
  bytes.assign(buffer, buffer + length);
  FileSlotClose(slot, 0);
  return bytes;
}

// Keeps bytes as a memory file under name (replacing one of that name).
inline void PutMemoryFile(const char* name, const std::vector<uint8_t>& bytes) {
  const int slot = FileSlotOpen(name, kFileSlotNewMemory, static_cast<uint32_t>(bytes.size() + 1), 0);
  FileSlotWrite(slot, bytes.data(), static_cast<uint32_t>(bytes.size()));
  FileSlotClose(slot, 0);
}

inline void SetCompress(bool on) { jorv_insertconfig("compress", on ? "1" : "0"); }

class SavedGame {
 public:
  explicit SavedGame(uint32_t days = kSavedGameDays) : game(kSavedGameSeed) {
    SetCompress(false);
    ok = game.Setup();
    if (ok) ScriptedGame::PlayDays(days);
  }
  ~SavedGame() {
    FileSlotsCloseAll();
    jorv_remove_config("compress");
  }
  GameDirs dirs;
  ScriptedGame game;
  bool ok = false;
};

}  // namespace cdv_test
