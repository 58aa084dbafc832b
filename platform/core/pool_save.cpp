// Saved form of a record pool in a file slot: a 36-byte little-endian header,
// the free bitmap, the records in use, then the links of a linked pool.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "platform/core/log.h"
#include "platform/core/pool.h"

namespace {

constexpr uint32_t kHeaderBytes = 36;
// Bounds what one saved block may make the loader allocate.
constexpr uint64_t kMaxRecordBytes = 256u << 20;

bool WriteAll(int slot, const void* bytes, uint32_t n) {
  return n == 0 || FileSlotWrite(slot, bytes, n) == static_cast<int32_t>(n);
}

bool ReadAll(int slot, void* bytes, uint32_t n) {
  return n == 0 || FileSlotRead(slot, bytes, n) == static_cast<int32_t>(n);
}

bool IsFree(const uint8_t* bits, uint32_t i) { return (bits[i >> 3] >> (i & 7)) & 1; }

bool InUseOrNone(const uint8_t* bits, uint32_t capacity, uint32_t i) {
  return i == 0 || (i < capacity && !IsFree(bits, i));
}

struct SavedHeader {
  uint32_t capacity, recordSize, linked, initialCount, hint, growCount, usedCount, typeId;
  uint16_t head, tail;
};

}  // namespace

int PoolSave(const RecordPool* pool, int slot, uint32_t size) {
  PoolSettle(pool);
  uint32_t rs = pool->recordSize;
  uint32_t s = size ? size : rs;
  if (s < rs) return -1;
  bool ok = true;

  uint8_t header[kHeaderBytes];
  const uint32_t words[8] = {pool->capacity, s, pool->linked, pool->initialCount,
                             pool->hint, pool->growCount, pool->usedCount, pool->typeId};
  for (int i = 0; i < 8; ++i) cdv::WriteLE32(header + 4 * i, words[i]);
  cdv::WriteLE16(header + 32, pool->head);
  cdv::WriteLE16(header + 34, pool->tail);
  ok &= WriteAll(slot, header, kHeaderBytes);

  uint32_t bitmapBytes = PoolBitmapBytes(pool->capacity);
  if (pool->freeBits) {
    ok &= WriteAll(slot, pool->freeBits, bitmapBytes);
  } else {
    std::vector<uint8_t> allFree(bitmapBytes, 0xFF);
    ok &= WriteAll(slot, allFree.data(), bitmapBytes);
  }

  std::vector<uint8_t> padding(s - rs, 0);
  for (uint32_t i = 0; i < pool->capacity; ++i) {
    if (PoolSlotIsEmpty(pool, i)) continue;
    ok &= WriteAll(slot, PoolGet(pool, i), rs);
    ok &= WriteAll(slot, padding.data(), s - rs);
  }

  if (pool->linked && pool->capacity) {
    std::vector<uint8_t> links(2u * pool->capacity);
    for (const uint16_t* arr : {pool->next, pool->prev}) {
      for (uint32_t i = 0; i < pool->capacity; ++i) cdv::WriteLE16(&links[2 * i], arr[i]);
      ok &= WriteAll(slot, links.data(), 2u * pool->capacity);
    }
  }
  return ok ? 0 : -1;
}

int PoolLoad(RecordPool* pool, int slot, uint32_t size) {
  // What the pool was made with, for the reset after a refused block.
  const uint32_t ownRecordSize = pool->recordSize;
  const uint32_t ownLinked = pool->linked, ownInitial = pool->initialCount, ownGrow = pool->growCount,
                 ownType = pool->typeId;
  PoolClear(pool);

  auto refuse = [&]() {
    PoolInit(pool, ownRecordSize, ownInitial, ownGrow, ownType, ownLinked, pool->lowestFirst);
    return -1;
  };

  uint8_t raw[kHeaderBytes] = {};
  if (!ReadAll(slot, raw, kHeaderBytes)) return refuse();
  SavedHeader h = {};
  h.capacity = cdv::ReadLE32(raw + 0);
  h.recordSize = cdv::ReadLE32(raw + 4);
  h.linked = cdv::ReadLE32(raw + 8);
  h.initialCount = cdv::ReadLE32(raw + 12);
  h.hint = cdv::ReadLE32(raw + 16);
  h.growCount = cdv::ReadLE32(raw + 20);
  h.usedCount = cdv::ReadLE32(raw + 24);
  h.typeId = cdv::ReadLE32(raw + 28);
  h.head = cdv::ReadLE16(raw + 32);
  h.tail = cdv::ReadLE16(raw + 34);

  // The record size in force: the caller's own when it names a stored size,
  // else the saved one.
  const uint32_t inForce = size ? ownRecordSize : h.recordSize;
  const uint32_t stored = size ? size : h.recordSize;
  if (inForce == 0) LogPrint("FA1", 0, static_cast<int32_t>(ownRecordSize));
  if (ownRecordSize != 0 && ownRecordSize != inForce)
    LogPrint("FA2", static_cast<int32_t>(inForce), static_cast<int32_t>(ownRecordSize));

  if (h.capacity < 1 || h.capacity > kPoolMaxCapacity) return refuse();
  if (h.recordSize < 1 || inForce < 1) return refuse();
  // Records of another size than the caller reads would be walked with the
  // wrong stride: the stored size must be the one the caller names (its own
  // record size when it names none).
  if (size && (h.recordSize != size || size > ownRecordSize)) return refuse();
  if (!size && ownRecordSize && h.recordSize != ownRecordSize) return refuse();
  if (static_cast<uint64_t>(h.capacity) * inForce > kMaxRecordBytes) return refuse();
  if (h.initialCount < 1 || h.initialCount > kPoolMaxCapacity) return refuse();
  if (h.growCount < 1 || h.growCount > kPoolMaxCapacity) return refuse();
  if (h.hint >= h.capacity) return refuse();

  const uint32_t bitmapBytes = PoolBitmapBytes(h.capacity);
  std::vector<uint8_t> bits(bitmapBytes);
  if (!ReadAll(slot, bits.data(), bitmapBytes)) return refuse();
  // Slot 0 and everything past the capacity are free whatever the block says.
  bits[0] |= 1;
  for (uint32_t i = h.capacity; i < bitmapBytes * 8; ++i) bits[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
  uint32_t inUse = 0;
  for (uint32_t i = 1; i < h.capacity; ++i) inUse += !IsFree(bits.data(), i);
  if (inUse != h.usedCount) return refuse();
  if (!InUseOrNone(bits.data(), h.capacity, h.head) || !InUseOrNone(bits.data(), h.capacity, h.tail))
    return refuse();

  pool->recordSize = inForce;
  pool->linked = h.linked;
  PoolGrow(pool, h.capacity);
  pool->initialCount = h.initialCount;
  pool->hint = h.hint;
  pool->growCount = h.growCount;
  pool->usedCount = h.usedCount;
  pool->typeId = h.typeId;
  pool->head = h.head;
  pool->tail = h.tail;
  std::memcpy(pool->freeBits, bits.data(), bitmapBytes);
  PoolRebuildFreeBlocks(pool);

  for (uint32_t i = 0; i < h.capacity; ++i) {
    uint8_t* rec = pool->records + static_cast<size_t>(i) * inForce;
    if (IsFree(bits.data(), i)) {
      std::memset(rec, 0, inForce);
      continue;
    }
    if (!ReadAll(slot, rec, stored)) return refuse();
    if (stored < inForce) std::memset(rec + stored, 0, inForce - stored);
  }

  if (h.linked) {
    std::vector<uint8_t> links(2u * h.capacity);
    for (uint16_t* arr : {pool->next, pool->prev}) {
      if (!ReadAll(slot, links.data(), 2u * h.capacity)) return refuse();
      for (uint32_t i = 0; i < h.capacity; ++i) {
        arr[i] = cdv::ReadLE16(&links[2 * i]);
        if (arr[i] >= h.capacity) return refuse();
      }
    }
    // The records in use must form exactly one chain from head to tail, with
    // matching back links, through records in use only.
    uint32_t count = 0;
    uint32_t before = 0;
    for (uint32_t i = h.head; i; i = pool->next[i]) {
      if (count == h.usedCount || IsFree(bits.data(), i) || pool->prev[i] != before) return refuse();
      ++count;
      before = i;
    }
    if (count != h.usedCount || before != h.tail) return refuse();
  }
  ++pool->changeCount;
  return 0;
}
