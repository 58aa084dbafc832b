// Game and map files: one byte stream holding the whole world (header, game
// options, view state, game state, session record, cells, vertex heights,
// fifteen record pools, the trains' stops and path rings, the events), all
// little-endian. Written whole into a memory buffer and saved in one piece;
// read whole into memory, checked in full, and only then put in place of the
// world in play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <string>

#include "platform/core/file_slot.h"

constexpr uint32_t kGameFileFirstBuffer = 2000000;
constexpr size_t kGameFileHashOffset = 34551;
// The largest stream the reader takes: the most any file is read whole. A
// compressed file stops inflating past it.
constexpr uint32_t kGameFileMaxBytes = kWholeFileMaxBytes;

// Writes the world under path (for example "games/<name>.gm2"): to disk when
// toMemory is 0 (the old file is replaced only once the new one is complete;
// gzip while the "compress" option is on), else as a memory file kept under
// that name. False when the file could not be written, or when the world
// holds what the reader would refuse (a player without a character): language
// text 2936 is shown with the reason in words (the disk full, a folder in the
// way), and nothing is written. The world is unchanged either
// way.
bool WriteGameFile(const char* path, int toMemory);

// Replaces the world in play by the one stored under path (a file, or with
// fromMemory a memory file). A missing, unreadable or damaged file is
// refused with a message box (text 2939 naming the file and what is wrong)
// and false: the world in play is left as it was. With asGame, a file whose
// players wait for a set-up with none of them current (a map or scenario) is
// refused too: loaded as a saved game, no one could play it.
bool ReadGameFile(const char* path, int fromMemory, bool asGame = false);

// Why the last ReadGameFile refused its file, or the last WriteGameFile its
// world ("" after a good read or a write that was not refused).
const std::string& GameFileLastError();

// True when a memory file of that name is held.
bool MemoryFileExists(const char* name);

// Milliseconds the last write or read spent in each of its steps, for the
// benchmarks: blocks (header to session), cells and heights, pools, train
// arrays and events, the hash, closing the slot (the disk write), the
// checks, putting the records in place, the rebuild passes (track tiles,
// terrain overlays, views and highlight, station flags) and the networks.
struct GameFileStepTimes {
  double open, blocks, cells, pools, trains, events, hash, close, check, commit, rebuild, networks;
  double trackTiles, overlays, views, cellFlags;  // parts of the rebuild
};
extern GameFileStepTimes g_GameFileStepTimes;

// The hash of a written stream: Hash32 of its bytes with the hash field as 0.
uint32_t GameFileStreamHash(const uint8_t* bytes, size_t size);
// The hash of the file last written or read (0 before any). The world keeps
// its header's hash field at 0: the hash belongs to a file, and a world saved
// and loaded again is the world it was.
uint32_t GameFileLastHash();
void GameFileSetLastHash(uint32_t hash);

// Adds the time since the last lap to a step's figure.
class GameFileStepClock {
 public:
  GameFileStepClock() : last_(std::chrono::steady_clock::now()) {}
  void Lap(double* step) {
    const auto now = std::chrono::steady_clock::now();
    *step += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }

 private:
  std::chrono::steady_clock::time_point last_;
};
