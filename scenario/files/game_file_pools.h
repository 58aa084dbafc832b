// The fifteen record pools of a game file, in file order, with what the
// reader and writer need of each: its record size, whether its records are
// linked, and the byte-order routine of its records.
#pragma once
#include <cstdint>

#include "platform/core/pool.h"

struct GameFilePool {
  const char* name;  // in words, for the reader's messages
  RecordPool** pool;
  uint32_t recordSize;
  uint32_t linked;
  void (*swap)(void* record);  // host order <-> little-endian, in place
};

constexpr int kGameFilePoolCount = 15;
const GameFilePool* GameFilePools();

// Converts every record in use of the pool with the row's routine (nothing
// on a little-endian host).
void SwapPoolRecords(const GameFilePool& row, RecordPool* pool);
