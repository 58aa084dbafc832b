// A mark of the world pools' bookkeeping, taken before objects that are to
// leave no trace (a tool's preview building) are made and put back once they
// are deleted: the slot handed out last and the links of the slots they
// used. Records themselves are not copied: deleting the objects frees them.
#pragma once
#include <cstdint>
#include <vector>

struct RecordPool;

struct PoolMark {
  RecordPool* pool = nullptr;
  uint32_t hint = 0, capacity = 0, used = 0;
  std::vector<uint8_t> freeBits;
  std::vector<uint16_t> next, prev;
};
struct WorldPoolsMark {
  bool taken = false;
  std::vector<PoolMark> pools;
};

void WorldPoolsMarkTake(WorldPoolsMark* mark);
// Puts the bookkeeping back on each pool whose slots in use are again
// exactly those of the mark; a pool that has changed since (or grew) keeps
// its own. Forgets the mark.
void WorldPoolsMarkRestore(WorldPoolsMark* mark);
