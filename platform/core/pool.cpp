// Record pool storage, allocation and walking. Saving and loading are in pool_save.cpp.
#include "platform/core/pool.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/byteorder.h"

namespace {

void* MustAlloc(size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) {
    std::fprintf(stderr, "Out of memory (record pool, %lu bytes)\n", static_cast<unsigned long>(bytes));
    std::abort();
  }
  return p;
}

inline bool BitFree(const RecordPool* pool, uint32_t i) { return (pool->freeBits[i >> 3] >> (i & 7)) & 1; }

// Whole 64-slot blocks of the bitmap, each padded with zero bytes (never free).
inline uint32_t PaddedBitmapBytes(uint32_t capacity) { return (PoolBitmapBytes(capacity) + 7) & ~7u; }
inline uint32_t FreeBlockWords(uint32_t capacity) { return (PaddedBitmapBytes(capacity) / 8 + 63) / 64; }

// The free bits of block b, slot 64 * b + k at bit k.
inline uint64_t BlockBits(const RecordPool* pool, uint32_t b) { return cdv::ReadLE64(pool->freeBits + 8 * b); }

inline void SetFree(RecordPool* pool, uint32_t i) {
  pool->freeBits[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
  pool->freeBlocks[i >> 12] |= uint64_t{1} << ((i >> 6) & 63);
  if (i < pool->lowFree) pool->lowFree = i;
}
inline void SetUsed(RecordPool* pool, uint32_t i) {
  pool->freeBits[i >> 3] &= static_cast<uint8_t>(~(1u << (i & 7)));
  if (BlockBits(pool, i >> 6) == 0) pool->freeBlocks[i >> 12] &= ~(uint64_t{1} << ((i >> 6) & 63));
}

constexpr uint32_t kNoBlock = 0xFFFFFFFFu;

// First block at or after b, up to and including last, with a free slot;
// kNoBlock when none.
uint32_t NextFreeBlock(const RecordPool* pool, uint32_t b, uint32_t last) {
  if (b > last) return kNoBlock;
  uint32_t k = b >> 6;
  uint64_t m = pool->freeBlocks[k] & (~uint64_t{0} << (b & 63));
  for (;;) {
    if (m) {
      const uint32_t found = (k << 6) + static_cast<uint32_t>(__builtin_ctzll(m));
      return found <= last ? found : kNoBlock;
    }
    if (++k > (last >> 6)) return kNoBlock;
    m = pool->freeBlocks[k];
  }
}

// First free slot in [from, to), 0 when none; slot 0 is never a candidate.
// Busy pools (smoke particles, cell object links) are scanned from their hint
// on every allocation, so full blocks are passed over through the summary.
uint32_t FindFree(const RecordPool* pool, uint32_t from, uint32_t to) {
  if (from == 0) from = 1;
  if (from >= to) return 0;
  const uint32_t last = (to - 1) >> 6;
  uint32_t b = from >> 6;
  uint64_t bits = BlockBits(pool, b) & (~uint64_t{0} << (from & 63));
  while (!bits) {
    b = NextFreeBlock(pool, b + 1, last);
    if (b == kNoBlock) return 0;
    bits = BlockBits(pool, b);
  }
  const uint32_t i = (b << 6) + static_cast<uint32_t>(__builtin_ctzll(bits));
  return i < to ? i : 0;
}

}  // namespace

RecordPool::RecordPool() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

RecordPool::RecordPool(uint32_t recordSize, uint32_t initialCount, uint32_t growCount, uint32_t typeId,
                       uint32_t linked, uint32_t lowestFirst)
    : RecordPool() {
  PoolInit(this, recordSize, initialCount, growCount, typeId, linked, lowestFirst);
}

RecordPool::~RecordPool() { PoolDestroy(this); }

void PoolInit(RecordPool* pool, uint32_t recordSize, uint32_t initialCount, uint32_t growCount, uint32_t typeId,
              uint32_t linked, uint32_t lowestFirst) {
  pool->recordSize = recordSize;
  pool->initialCount = initialCount;
  pool->growCount = growCount;
  pool->typeId = typeId;
  pool->linked = linked;
  pool->lowestFirst = lowestFirst;
  pool->usedCount = 0;
  pool->head = 0;
  pool->tail = 0;
  PoolReset(pool);
}

void PoolDestroy(RecordPool* pool) { PoolClear(pool); }

void PoolClear(RecordPool* pool) {
  std::free(pool->records);
  std::free(pool->freeBits);
  std::free(pool->freeBlocks);
  std::free(pool->next);
  std::free(pool->prev);
  pool->records = nullptr;
  pool->freeBits = nullptr;
  pool->freeBlocks = nullptr;
  pool->next = nullptr;
  pool->prev = nullptr;
  pool->capacity = 0;
  pool->reserved = 0;
  pool->hint = 0;
  pool->usedCount = 0;
  pool->head = 0;
  pool->tail = 0;
  pool->lowFree = 1;
  // What trips still owed would have written is all cleared here.
  pool->pendingTrips = 0;
  ++pool->changeCount;
  // Pools may be made on more than one thread (a peer per thread in tests).
  static std::atomic<uint32_t> generations{0};
  pool->generation = generations.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

// Makes room for `slots` slots without changing the capacity: what lies past
// the capacity is never read as records, its bitmap bytes are zero (never
// free) and its links zero, as a grow expects to find them.
void Reserve(RecordPool* pool, uint32_t slots) {
  const uint32_t cap = pool->capacity;
  const size_t rs = pool->recordSize;
  uint8_t* records = static_cast<uint8_t*>(MustAlloc(static_cast<size_t>(slots) * rs));
  if (pool->records) std::memcpy(records, pool->records, static_cast<size_t>(cap) * rs);

  const uint32_t usedBytes = cap ? PoolBitmapBytes(cap) : 0;
  const uint32_t paddedBytes = PaddedBitmapBytes(slots);
  uint8_t* bits = static_cast<uint8_t*>(MustAlloc(paddedBytes));
  if (usedBytes) std::memcpy(bits, pool->freeBits, usedBytes);
  std::memset(bits + usedBytes, 0, paddedBytes - usedBytes);
  const uint32_t words = FreeBlockWords(slots);
  uint64_t* blocks = static_cast<uint64_t*>(MustAlloc(words * sizeof(uint64_t)));
  std::memset(blocks, 0, words * sizeof(uint64_t));
  if (pool->freeBlocks) std::memcpy(blocks, pool->freeBlocks, FreeBlockWords(cap) * sizeof(uint64_t));

  uint16_t* next = nullptr;
  uint16_t* prev = nullptr;
  if (pool->linked) {
    next = static_cast<uint16_t*>(MustAlloc(slots * sizeof(uint16_t)));
    prev = static_cast<uint16_t*>(MustAlloc(slots * sizeof(uint16_t)));
    if (pool->next) std::memcpy(next, pool->next, cap * sizeof(uint16_t));
    if (pool->prev) std::memcpy(prev, pool->prev, cap * sizeof(uint16_t));
    // Link entries past the capacity have no history; zero them rather than
    // leave them undefined.
    std::memset(next + cap, 0, (slots - cap) * sizeof(uint16_t));
    std::memset(prev + cap, 0, (slots - cap) * sizeof(uint16_t));
  }

  std::free(pool->records);
  std::free(pool->freeBits);
  std::free(pool->freeBlocks);
  std::free(pool->next);
  std::free(pool->prev);
  pool->records = records;
  pool->freeBits = bits;
  pool->freeBlocks = blocks;
  pool->next = next;
  pool->prev = prev;
  pool->reserved = slots;
}

}  // namespace

void PoolGrow(RecordPool* pool, uint32_t n) {
  PoolSettle(pool);
  uint32_t oldCap = pool->capacity;
  uint32_t newCap = oldCap + n;
  if (newCap > kPoolMaxCapacity || newCap < oldCap) newCap = kPoolMaxCapacity;
  if (newCap <= oldCap && oldCap != 0) return;

  // A pool that grows by small steps while the game runs (smoke puffs by 20,
  // tens of thousands of them with images) would copy itself on every step:
  // the storage grows by half at a time, the capacity (which is saved) by
  // the steps asked.
  if (newCap > pool->reserved) {
    uint32_t slots = oldCap + oldCap / 2;
    if (slots > kPoolMaxCapacity) slots = kPoolMaxCapacity;
    Reserve(pool, slots > newCap ? slots : newCap);
  }

  const uint32_t oldBytes = oldCap ? PoolBitmapBytes(oldCap) : 0;
  const uint32_t newBytes = PoolBitmapBytes(newCap);
  std::memset(pool->freeBits + oldBytes, 0xFF, newBytes - oldBytes);
  pool->capacity = newCap;
  // Only the blocks from the first changed byte on can have gained free bits.
  const uint32_t blocks = PaddedBitmapBytes(newCap) / 8;
  for (uint32_t b = oldBytes / 8; b < blocks; ++b)
    if (BlockBits(pool, b)) pool->freeBlocks[b >> 6] |= uint64_t{1} << (b & 63);
}

void PoolRebuildFreeBlocks(RecordPool* pool) {
  pool->lowFree = 1;
  const uint32_t words = FreeBlockWords(pool->capacity);
  std::memset(pool->freeBlocks, 0, words * sizeof(uint64_t));
  const uint32_t blocks = PaddedBitmapBytes(pool->capacity) / 8;
  for (uint32_t b = 0; b < blocks; ++b)
    if (BlockBits(pool, b)) pool->freeBlocks[b >> 6] |= uint64_t{1} << (b & 63);
}

void PoolReset(RecordPool* pool) {
  PoolClear(pool);
  PoolGrow(pool, pool->initialCount);
}

namespace {

// The index an allocation takes, growing the pool when no slot is free; 0
// when the pool already uses every index up to 65535.
inline uint32_t TakeIndex(RecordPool* pool) {
  const uint32_t cap = pool->capacity;
  uint32_t index = 0;
  if (pool->lowestFirst && NetworkPlayOpen()) {
    // Every slot below the bound is in use, so the lowest free one is at or
    // above it; when one is found, everything below it is in use. A slot
    // allocated and freed at once leaves the bound on a free slot.
    const uint32_t low = pool->lowFree;
    if (low >= 1 && low < cap && BitFree(pool, low)) return low;
    index = FindFree(pool, low, cap);
    if (index) pool->lowFree = index;
  } else {
    uint32_t hint = pool->hint < cap ? pool->hint : cap;
    // Busy pools mostly find a free slot in the rest of the hint's 64-slot
    // block (the bits past the capacity may read free: they are refused).
    const uint32_t from = hint + 1;
    if (from < cap) {
      const uint64_t bits = BlockBits(pool, from >> 6) >> (from & 63);
      if (bits) {
        const uint32_t i = from + static_cast<uint32_t>(__builtin_ctzll(bits));
        if (i < cap) return i;
      }
    }
    index = FindFree(pool, from, cap);
    if (!index) index = FindFree(pool, 1, hint);
  }
  if (!index) {
    // No free slot: the new index is the old capacity, unless that would not
    // fit the 16-bit links. A full-size pool cannot grow, so there the hint
    // slot, which the scan skips, is the last one left to try.
    if (cap >= kPoolMaxCapacity) {
      if (pool->hint == 0 || pool->hint >= cap || !BitFree(pool, pool->hint)) return 0;
      index = pool->hint;
    } else {
      index = cap;
      PoolGrow(pool, pool->growCount ? pool->growCount : 1);
      if (index == 0) index = FindFree(pool, 1, pool->capacity);  // a pool made with no slots at all
    }
  }
  return index;
}

// The linked order's changes of an allocation and of a free.
inline void LinkAtTail(RecordPool* pool, uint32_t index) {
  if (pool->usedCount == 0) {
    pool->head = pool->tail = static_cast<uint16_t>(index);
    pool->prev[index] = 0;
  } else {
    pool->next[pool->tail] = static_cast<uint16_t>(index);
    pool->prev[index] = pool->tail;
    pool->tail = static_cast<uint16_t>(index);
  }
  pool->next[index] = 0;
}

inline void Unlink(RecordPool* pool, uint32_t index) {
  uint16_t p = pool->prev[index];
  uint16_t n = pool->next[index];
  if (p) pool->next[p] = n;
  if (n) pool->prev[n] = p;
  if (pool->head == index) pool->head = n;
  if (pool->tail == index) pool->tail = p;
}

}  // namespace

namespace {

// What an allocation does once its index is chosen.
inline uint32_t TakeSlot(RecordPool* pool, uint32_t index, const void* initialData) {
  if (initialData) std::memcpy(PoolGet(pool, index), initialData, pool->recordSize);
  if (pool->linked) LinkAtTail(pool, index);
  pool->hint = index;
  SetUsed(pool, index);
  ++pool->usedCount;
  ++pool->changeCount;
  return index;
}

[[gnu::noinline]] uint32_t AllocTheLongWay(RecordPool* pool, const void* initialData) {
  const uint32_t index = TakeIndex(pool);
  return index ? TakeSlot(pool, index, initialData) : 0;
}

}  // namespace

uint32_t PoolAlloc(RecordPool* pool, const void* initialData) {
  PoolSettle(pool);
  // The way most allocations of busy pools go, apart from the rest so that
  // it keeps few registers: TakeIndex's first try, a free slot in the rest
  // of the hint's 64-slot block.
  const uint32_t cap = pool->capacity;
  const uint32_t hint = pool->hint;
  if (!(pool->lowestFirst && NetworkPlayOpen()) && hint < cap && hint + 1 < cap) {
    const uint32_t from = hint + 1;
    const uint64_t bits = BlockBits(pool, from >> 6) >> (from & 63);
    if (bits) {
      const uint32_t i = from + static_cast<uint32_t>(__builtin_ctzll(bits));
      if (i < cap) return TakeSlot(pool, i, initialData);
    }
  }
  return AllocTheLongWay(pool, initialData);
}

namespace {

using pool_detail::LinkRoundTrip;

inline uint32_t AllocAndFree(RecordPool* pool) {
  const uint32_t index = TakeIndex(pool);
  if (!index) return 0;
  LinkRoundTrip(pool, index);
  pool->hint = index;
  pool->changeCount += 2;
  return index;
}

}  // namespace

uint32_t PoolAllocAndFree(RecordPool* pool) {
  PoolSettle(pool);
  return AllocAndFree(pool);
}

namespace {
// Trips n to count the long way; apart, so that the short way keeps few
// registers.
[[gnu::noinline]] uint32_t AllocAndFreeTimesFrom(RecordPool* pool, uint32_t count, uint32_t n) {
  // A refusal leaves the pool as it was, so every later one is refused too.
  if (!(pool->lowestFirst && NetworkPlayOpen())) {
    for (; n < count; ++n)
      if (!AllocAndFree(pool)) return n;
    return count;
  }
  for (; n < count; ++n) {
    const uint32_t index = AllocAndFree(pool);
    if (!index) return n;
    // Lowest first, a trip that leaves the bound on its slot, free again,
    // is followed by trips that take that slot and set what it set.
    if (pool->lowFree == index && index < pool->capacity && BitFree(pool, index)) {
      pool->changeCount += 2 * (count - 1 - n);
      return count;
    }
  }
  return count;
}

// The trips of a batch in lowest-free-first allocation (network play).
[[gnu::noinline]] uint32_t LowestFreeTrips(RecordPool* pool, uint32_t count) {
  // When the bound names a free slot, every trip takes that slot, which
  // each leaves free again (AllocAndFreeTimesFrom's end, from the first
  // trip on).
  const uint32_t low = pool->lowFree;
  if (count != 0 && low >= 1 && low < pool->capacity && BitFree(pool, low)) {
    LinkRoundTrip(pool, low);
    pool->hint = low;
    pool->changeCount += 2 * count;
    return count;
  }
  return count == 0 ? 0 : AllocAndFreeTimesFrom(pool, count, 0);
}

// The trips of a batch outside lowest-free-first allocation.
[[gnu::noinline]] uint32_t TripsFromTheHint(RecordPool* pool, uint32_t count) {
  // The trips TakeIndex would make, with the pool's fields held: the free
  // slots after the hint in order, a block's free bits taken one after
  // another without looking the block up again, then (the rest of the way
  // holding none) the first one from slot 1 before the hint, and on from
  // there. Only a trip that finds no free slot (the pool grows) takes the
  // long way.
  uint32_t n = 0;
  const uint32_t cap = pool->capacity;
  uint32_t hint = pool->hint < cap ? pool->hint : cap;
  const uint32_t last = cap ? (cap - 1) >> 6 : 0;
  while (n < count) {
    const uint32_t from = hint + 1;
    if (from < cap) {
      uint32_t b = from >> 6;
      uint64_t bits = BlockBits(pool, b) & (~uint64_t{0} << (from & 63));
      for (;;) {
        while (!bits) {
          b = NextFreeBlock(pool, b + 1, last);
          if (b == kNoBlock) break;
          bits = BlockBits(pool, b);
        }
        if (!bits) break;
        const uint32_t i = (b << 6) + static_cast<uint32_t>(__builtin_ctzll(bits));
        if (i >= cap) break;  // free bits past the capacity are refused
        LinkRoundTrip(pool, i);
        hint = i;
        if (++n == count) break;
        bits &= bits - 1;
      }
      if (n == count) break;
    }
    const uint32_t i = FindFree(pool, 1, hint);
    if (!i) break;
    LinkRoundTrip(pool, i);
    hint = i;
    ++n;
  }
  if (n) {
    pool->hint = hint;
    pool->changeCount += 2 * n;
  }
  return n == count ? n : AllocAndFreeTimesFrom(pool, count, n);
}
// The free slots in [1, capacity) that the walk from slot `from` on (past
// the capacity: from slot 1) meets, in order; `visit` is called on each
// while it returns true. The pool must have a free slot. Returns the last
// slot visited.
template <class Visit>
uint32_t WalkFreeSlots(const RecordPool* pool, uint32_t from, Visit visit) {
  const uint32_t cap = pool->capacity;
  const uint32_t last = (cap - 1) >> 6;
  // The block holding the capacity has free bits past it: they are masked.
  const uint32_t tailSlots = cap - (last << 6);
  const uint64_t lastMask = tailSlots >= 64 ? ~uint64_t{0} : (uint64_t{1} << tailSlots) - 1;
  uint32_t pos = from;
  // Twice round at most; a third would mean a bitmap that disagrees with the
  // count in use.
  for (int round = 0; round < 3; ++round) {
    if (pos >= cap) pos = 1;
    uint32_t b = pos >> 6;
    uint64_t bits = BlockBits(pool, b) & (~uint64_t{0} << (pos & 63));
    for (;;) {
      if (b == last) bits &= lastMask;
      if (bits) {
        const uint32_t found = visit(b, bits);
        if (found) return found;
      }
      b = NextFreeBlock(pool, b + 1, last);
      if (b == kNoBlock) break;
      bits = BlockBits(pool, b);
    }
    pos = cap;
  }
  return 0;
}

// The bits set, without the library call the builtin becomes on a target
// with no such instruction.
inline uint32_t BitCount(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555u);
  v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<uint32_t>((v * 0x0101010101010101u) >> 56);
}

// Trips left at or below which settling takes free slots one by one.
constexpr uint32_t kTripsBitByBit = 20;

// The free slots in [1, capacity).
uint32_t FreeSlotCount(const RecordPool* pool) { return pool->capacity - 1 - pool->usedCount; }

}  // namespace

void PoolSettleTrips(const RecordPool* pool) {
  // The owed trips write only the hint (mutable) and the free slots' links.
  uint32_t count = pool->pendingTrips;
  pool->pendingTrips = 0;
  if (!count) return;
  const uint32_t cap = pool->capacity;
  const uint32_t from = (pool->hint < cap ? pool->hint : cap) + 1;
  const uint32_t slots = FreeSlotCount(pool);
  if (slots == 0 || slots >= cap) return;  // never so while trips are owed
  // The trips take the free slots after the hint in turn, going round: each
  // free slot once when there are as many trips, and the hint lands where the
  // count, taken round the free slots, ends.
  if (pool->linked) {
    const uint16_t before = pool->usedCount == 0 ? 0 : pool->tail;
    auto link = [pool, before](uint32_t i) {
      pool->prev[i] = before;
      pool->next[i] = 0;
    };
    uint32_t left = count < slots ? count : slots;
    uint32_t at = 0;
    WalkFreeSlots(pool, from, [&](uint32_t b, uint64_t bits) -> uint32_t {
      for (; bits; bits &= bits - 1) {
        at = (b << 6) + static_cast<uint32_t>(__builtin_ctzll(bits));
        link(at);
        if (--left == 0) return at;
      }
      return 0;
    });
    if (count <= slots) {
      pool->hint = at;
      return;
    }
  }
  uint32_t k = count > slots ? (count - 1) % slots + 1 : count;
  pool->hint = WalkFreeSlots(pool, from, [&k](uint32_t b, uint64_t bits) -> uint32_t {
    // A few trips left are cheaper taken bit by bit than counted: each bit
    // taken is one trip fewer.
    if (k <= kTripsBitByBit) {
      for (; bits; bits &= bits - 1)
        if (--k == 0) return (b << 6) + static_cast<uint32_t>(__builtin_ctzll(bits));
      return 0;
    }
    const uint32_t n = BitCount(bits);
    if (k > n) {
      k -= n;
      return 0;
    }
    while (--k) bits &= bits - 1;
    return (b << 6) + static_cast<uint32_t>(__builtin_ctzll(bits));
  });
}

uint32_t PoolAllocAndFreeTimesAnyWay(RecordPool* pool, uint32_t count) {
  PoolSettle(pool);
  // Each way apart, so that neither pays for the other's registers.
  if (pool->lowestFirst && NetworkPlayOpen()) return LowestFreeTrips(pool, count);
  return TripsFromTheHint(pool, count);
}

void PoolFree(RecordPool* pool, uint32_t index) {
  PoolSettle(pool);
  if (PoolSlotIsEmpty(pool, index) || index == 0) return;
  --pool->usedCount;
  if (pool->linked) Unlink(pool, index);
  SetFree(pool, index);
  ++pool->changeCount;
}

int32_t PoolNthUsedIndex(const RecordPool* pool, uint32_t n) {
  uint32_t seen = 0;
  for (uint32_t i = 0; i < pool->capacity; ++i) {
    if (BitFree(pool, i)) continue;
    if (seen == n) return static_cast<int32_t>(i);
    ++seen;
  }
  return -1;
}

void* PoolGetNthUsed(const RecordPool* pool, uint32_t n) {
  int32_t i = PoolNthUsedIndex(pool, n);
  return i < 0 ? nullptr : PoolGet(pool, static_cast<uint32_t>(i));
}

int32_t PoolCursorNthUsedIndex(PoolCursor* cursor, const RecordPool* pool, uint32_t n) {
  int32_t found;
  if (cursor->index >= 0 && cursor->changeCount == pool->changeCount && n >= cursor->n) {
    // Continue from the remembered slot: the slots in use before it are unchanged.
    found = cursor->index;
    uint32_t at = cursor->n;
    uint32_t i = static_cast<uint32_t>(found);
    while (at < n) {
      for (++i; i < pool->capacity && BitFree(pool, i); ++i) {
      }
      if (i >= pool->capacity) {
        found = -1;
        break;
      }
      ++at;
      found = static_cast<int32_t>(i);
    }
  } else {
    found = PoolNthUsedIndex(pool, n);
  }
  cursor->changeCount = pool->changeCount;
  cursor->n = n;
  cursor->index = found;
  return found;
}

void* PoolCursorGetNthUsed(PoolCursor* cursor, const RecordPool* pool, uint32_t n) {
  int32_t i = PoolCursorNthUsedIndex(cursor, pool, n);
  return i < 0 ? nullptr : PoolGet(pool, static_cast<uint32_t>(i));
}

uint32_t PoolNextWrap(const RecordPool* pool, uint32_t index) {
  PoolSettle(pool);
  return index == pool->tail ? pool->head : pool->next[index];
}

uint32_t PoolPrevWrap(const RecordPool* pool, uint32_t index) {
  PoolSettle(pool);
  return index == pool->head ? pool->tail : pool->prev[index];
}

uint32_t PoolNthIndex(const RecordPool* pool, uint32_t n) {
  PoolSettle(pool);
  uint32_t index;
  if (n > pool->usedCount / 2) {
    index = pool->tail;
    for (uint32_t k = pool->usedCount - 1 - n; k > 0 && index; --k) index = pool->prev[index];
  } else {
    index = pool->head;
    for (uint32_t k = n; k > 0 && index; --k) index = pool->next[index];
  }
  return index;
}

void* PoolGetNth(const RecordPool* pool, uint32_t n) { return PoolGet(pool, PoolNthIndex(pool, n)); }
