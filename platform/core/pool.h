// The record pool: a growable array of fixed-size records addressed by a 16-bit
// index from 1 (0 means none), with a free-slot bitmap and, optionally, a doubly
// linked order of the records in use. Every typed store of game objects is one.
//
// Owners create a pool with new (the constructor is PoolInit) and delete it
// (the destructor is PoolDestroy). A record pointer stays valid only until the
// next allocation in the same pool, which may move every record.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

struct RecordPool {
  uint32_t initialCount;  // slots made at construction and by PoolReset
  // Index most recently handed out; 0 after clearing. Mutable: a reader
  // settles the round trips still owed (pendingTrips) first.
  mutable uint32_t hint;
  uint32_t recordSize;
  uint32_t growCount;  // slots added when full
  uint32_t capacity;   // slots, slot 0 included
  uint32_t usedCount;
  uint32_t typeId;       // the creator's tag, saved but never interpreted
  uint32_t linked;       // non-zero: records in use form a doubly linked order
  uint32_t lowestFirst;  // non-zero: network play allocates the lowest free index
  uint16_t head;
  uint16_t tail;
  uint8_t* records;  // capacity * recordSize bytes
  uint16_t* next;    // linked pools only
  uint16_t* prev;
  uint8_t* freeBits;  // bit set = slot free; zero bytes pad it to whole 64-slot blocks
  // Bit b set = block b of 64 slots has a free bit, so that allocation finds
  // the next free slot without walking long full stretches. Kept in step with
  // freeBits by every change of it.
  uint64_t* freeBlocks;
  // Bumped by every change of the set of slots in use, so that walking cursors
  // know when their remembered position no longer holds.
  uint32_t changeCount;
  // Slots the storage has room for: at least the capacity, more once the
  // pool has grown while in use.
  uint32_t reserved;
  // No slot below this one is free (1: nothing known), so that a
  // lowest-free-first allocation need not scan the full front of a busy pool.
  // Lowered by every free; never saved.
  uint32_t lowFree;
  // Set anew, to a value no pool had before, whenever the pool is emptied
  // (and so whenever it is loaded or reset): a record of what the pool held
  // that carries it can tell that the records have all been replaced since.
  // Never saved.
  uint32_t generation;
  // Round trips (PoolAllocAndFreeTimes) made but not yet walked: while the
  // pool has two free slots or more, no trip can grow it, fail or change the
  // set of slots in use, and the change count moves at once; only the hint
  // and the free slots' links are owed. Whatever reads those, or changes the
  // pool, settles them first (PoolSettle). Never saved.
  mutable uint32_t pendingTrips;

  RecordPool();
  RecordPool(uint32_t recordSize, uint32_t initialCount, uint32_t growCount, uint32_t typeId, uint32_t linked,
             uint32_t lowestFirst);
  ~RecordPool();
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
};

// Indexes live in 16-bit links, so a pool never has more slots than this.
constexpr uint32_t kPoolMaxCapacity = 65536;

void PoolInit(RecordPool* pool, uint32_t recordSize, uint32_t initialCount, uint32_t growCount, uint32_t typeId,
              uint32_t linked, uint32_t lowestFirst);
void PoolDestroy(RecordPool* pool);
void PoolClear(RecordPool* pool);
void PoolGrow(RecordPool* pool, uint32_t n);
void PoolReset(RecordPool* pool);

// Returns the new index, or 0 when the pool already uses every index up to 65535.
uint32_t PoolAlloc(RecordPool* pool, const void* initialData);
// Whether network play is open, asked by every allocation: lowest-free-first
// pools then take the lowest free index so that every peer gives a new object
// the same id. Network play owns and sets the flag; read inline because it is
// asked on every allocation.
extern uint32_t g_NetworkActive;
inline bool NetworkPlayOpen() { return g_NetworkActive != 0; }
// What PoolAlloc followed at once by PoolFree of the same index leaves
// behind (the hint, a grown capacity, a linked pool's links), without
// touching the slot's record: for an object that ends the moment it is made,
// such as a smoke puff already too old to show. The index, or 0 as PoolAlloc.
uint32_t PoolAllocAndFree(RecordPool* pool);
// `count` of those one after another (smoke puffs by the batch); the number
// that got an index (a refusal changes nothing, so the rest are refused).
inline uint32_t PoolAllocAndFreeTimes(RecordPool* pool, uint32_t count);
// The same out of line, for every case the inline way leaves to it.
uint32_t PoolAllocAndFreeTimesAnyWay(RecordPool* pool, uint32_t count);
void PoolFree(RecordPool* pool, uint32_t index);
inline void* PoolGet(const RecordPool* pool, uint32_t index) {
  return index ? pool->records + static_cast<uint64_t>(index) * pool->recordSize : nullptr;
}
// Inline: liveness tests of ids run on every step of every train.
inline bool PoolSlotIsEmpty(const RecordPool* pool, uint32_t index) {
  return index >= pool->capacity || ((pool->freeBits[index >> 3] >> (index & 7)) & 1);
}
inline uint32_t PoolUsedCount(const RecordPool* pool) { return pool->usedCount; }
// Whether n more records fit: a creation that needs them asks first, so that
// it is refused whole rather than left half made.
inline bool PoolHasRoom(const RecordPool* pool, uint32_t n) { return pool->usedCount + n < kPoolMaxCapacity; }

// Index order: the n-th slot in use counted from 0, or -1 (none).
int32_t PoolNthUsedIndex(const RecordPool* pool, uint32_t n);
void* PoolGetNthUsed(const RecordPool* pool, uint32_t n);

// Walks the slots in use in index order without rescanning from slot 0 on every
// step. Asking a cursor for n gives exactly what PoolNthUsedIndex (pool, n)
// gives at that moment, even when the loop frees or allocates records; it is
// cheap when n follows the n asked before and the pool has not changed since.
struct PoolCursor {
  uint32_t changeCount = 0;
  uint32_t n = 0;
  int32_t index = -1;  // -1: nothing remembered
};
int32_t PoolCursorNthUsedIndex(PoolCursor* cursor, const RecordPool* pool, uint32_t n);
void* PoolCursorGetNthUsed(PoolCursor* cursor, const RecordPool* pool, uint32_t n);

// Walks the round trips a pool still owes: its hint and links are then as
// the trips, made one by one, would have left them. Every reader of those
// fields outside the pool's own functions calls it first.
void PoolSettleTrips(const RecordPool* pool);
inline void PoolSettle(const RecordPool* pool) {
  if (pool->pendingTrips) PoolSettleTrips(pool);
}

// Linked order (linked pools only). A freed slot's links read as the trips
// since left them.
inline uint32_t PoolFirst(const RecordPool* pool) {
  PoolSettle(pool);
  return pool->head;
}
inline uint32_t PoolLast(const RecordPool* pool) {
  PoolSettle(pool);
  return pool->tail;
}
inline uint32_t PoolNext(const RecordPool* pool, uint32_t index) {
  PoolSettle(pool);
  return pool->next[index];
}
inline uint32_t PoolPrev(const RecordPool* pool, uint32_t index) {
  PoolSettle(pool);
  return pool->prev[index];
}
uint32_t PoolNextWrap(const RecordPool* pool, uint32_t index);
uint32_t PoolPrevWrap(const RecordPool* pool, uint32_t index);
uint32_t PoolNthIndex(const RecordPool* pool, uint32_t n);
void* PoolGetNth(const RecordPool* pool, uint32_t n);

// The saved form in a file slot, all integers little-endian; the bytes of each
// record are written as they stand. PoolSave's size is 0 (the pool's record
// size) or at least the record size; it returns 0, or -1 when a write failed
// or the size is too small. PoolLoad's size is 0 (adopt the saved record size)
// or the stored record size, at most the pool's record size. PoolLoad checks
// every field it reads; on a bad or short block it leaves the pool reset and
// returns -1, else 0.
int PoolSave(const RecordPool* pool, int slot, uint32_t size);
int PoolLoad(RecordPool* pool, int slot, uint32_t size);

// Bytes of the free bitmap for a capacity.
inline uint32_t PoolBitmapBytes(uint32_t capacity) { return (capacity + 8) / 8; }
// Remakes the free-block summary after freeBits was written as a whole.
void PoolRebuildFreeBlocks(RecordPool* pool);

namespace pool_detail {
// What LinkAtTail followed by Unlink leaves in a linked pool, folded: the
// slot keeps the links they leave, and so do the old tail and the head.
inline void LinkRoundTrip(RecordPool* pool, uint32_t index) {
  if (!pool->linked) return;
  if (pool->usedCount == 0) {
    pool->head = pool->tail = 0;
    pool->prev[index] = 0;
  } else {
    pool->next[pool->tail] = 0;
    pool->prev[index] = pool->tail;
    if (pool->head == index) pool->head = 0;
  }
  pool->next[index] = 0;
}
}  // namespace pool_detail

namespace pool_detail {
// Whether round trips may be owed rather than walked now: outside
// lowest-free-first allocation, with two free slots or more (no trip then
// grows the pool or finds none, and every trip leaves the set of free slots
// as it was), and, in a linked pool, with the head, the tail and the tail's
// next link as a trip leaves them (an empty pool's all 0; else a head in
// use and a tail that ends the order), so that a trip writes only the links
// of the free slot it takes.
inline bool TripsCanWait(const RecordPool* pool) {
  if (pool->lowestFirst && NetworkPlayOpen()) return false;
  // Trips already owed found the rest so, and every change since would
  // have walked them.
  if (pool->pendingTrips - 1 < (1u << 30) - 1) return true;
  if (pool->capacity < pool->usedCount + 3 || pool->pendingTrips >= (1u << 30)) return false;
  if (!pool->linked) return true;
  if (pool->usedCount == 0) return (pool->head | pool->tail) == 0;
  return pool->next[pool->tail] == 0 && !PoolSlotIsEmpty(pool, pool->head);
}
}  // namespace pool_detail

// Inline: smoke puffs that end at once make their round trips thousands of
// times a game day, mostly a few at a time. They are owed while they can
// wait, and walked together when something reads what they leave.
inline uint32_t PoolAllocAndFreeTimes(RecordPool* pool, uint32_t count) {
  if (pool_detail::TripsCanWait(pool)) {
    pool->pendingTrips += count;
    pool->changeCount += 2 * count;
    return count;
  }
  return PoolAllocAndFreeTimesAnyWay(pool, count);
}
