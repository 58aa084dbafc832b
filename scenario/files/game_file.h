// Game and map files: one byte stream holding the whole world (header, game
// options, view state, game state, session record, cells, vertex heights,
// fifteen record pools, the trains' stops and path rings, the events), all
// little-endian. Written whole into a memory buffer and saved in one piece;
// read whole into memory, checked in full, and only then put in place of the
// world in play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t kGameFileFirstBuffer = 2000000;
constexpr size_t kGameFileHashOffset = 34551;

// Writes the world under path (for example "games/<name>.gm2"): to disk when
// toMemory is 0 (the old file is replaced only once the new one is complete;
// gzip while the "compress" option is on), else as a memory file kept under
// that name. False when the file could not be written (language text 2936 is
// shown); the world is unchanged either way.
bool WriteGameFile(const char* path, int toMemory);

// Replaces the world in play by the one stored under path (a file, or with
// fromMemory a memory file). A missing, unreadable or damaged file is
// refused with a message box (text 2939 naming the file and what is wrong)
// and false: the world in play is left as it was.
bool ReadGameFile(const char* path, int fromMemory);

// Why the last ReadGameFile refused its file ("" after a good read).
const std::string& GameFileLastError();

// True when a memory file of that name is held.
bool MemoryFileExists(const char* name);

// The hash of a written stream: Hash32 of its bytes with the hash field as 0.
uint32_t GameFileStreamHash(const uint8_t* bytes, size_t size);
