// Loading an arbitrary block as a saved record pool must either refuse it
// (leaving a working empty pool) or give a sound pool: one that walks, allocates,
// frees and saves to the same bytes it loads from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/file_slot.h"
#include "platform/core/pool.h"

namespace {

int MemoryWith(const uint8_t* data, size_t size) {
  int s = FileSlotOpen("fuzz", kFileSlotNewMemory, static_cast<uint32_t>(size), 0);
  FileSlotWrite(s, data, static_cast<uint32_t>(size));
  FileSlotClose(s, 0);
  return FileSlotOpen("fuzz", kFileSlotReopenMemory, 0, 0);
}

std::vector<uint8_t> Save(const RecordPool& p) {
  int s = FileSlotOpen("saved", kFileSlotNewMemory, 64, 0);
  if (PoolSave(&p, s, 0) != 0) std::abort();
  uint8_t* buf;
  uint32_t len;
  FileSlotGetBuffer(s, &buf, &len);
  std::vector<uint8_t> out(buf, buf + len);
  FileSlotRelease(s);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint32_t kSizes[8] = {0, 0, 0, 0, 1, 2, 3, 8};
  uint32_t callerSize = kSizes[data[0] & 7];
  RecordPool pool(8, 3, 2, 1, data[0] & 8, 1);
  int slot = MemoryWith(data + 1, size - 1);
  int rc = PoolLoad(&pool, slot, callerSize);
  FileSlotRelease(slot);
  if (rc != 0) {
    if (pool.usedCount != 0 || pool.capacity != 3 || PoolAlloc(&pool, nullptr) != 1) std::abort();
    return 0;
  }

  // A loaded pool saves back and reloads to the same bytes.
  std::vector<uint8_t> once = Save(pool);
  RecordPool again(pool.recordSize, 1, 1, 0, 0, 0);
  slot = MemoryWith(once.data(), once.size());
  if (PoolLoad(&again, slot, 0) != 0) std::abort();
  FileSlotRelease(slot);
  if (Save(again) != once) std::abort();

  // Walk both orders, then allocate and free.
  PoolCursor c;
  for (uint32_t n = 0; n < PoolUsedCount(&pool); ++n)
    if (PoolCursorNthUsedIndex(&c, &pool, n) <= 0) std::abort();
  if (pool.linked) {
    uint32_t steps = 0;
    for (uint32_t i = PoolFirst(&pool); i; i = PoolNext(&pool, i))
      if (++steps > pool.usedCount) std::abort();
    if (steps != pool.usedCount) std::abort();
  }
  for (int k = 0; k < 4; ++k) {
    uint32_t i = PoolAlloc(&pool, nullptr);
    if (i == 0 || PoolSlotIsEmpty(&pool, i)) std::abort();
  }
  for (uint32_t i = 1; i < pool.capacity; i += 2) PoolFree(&pool, i);
  for (uint32_t n = 0; n < PoolUsedCount(&pool); ++n)
    if (pool.linked && PoolSlotIsEmpty(&pool, PoolNthIndex(&pool, n))) std::abort();
  return 0;
}
