/*
 * Hands out heap blocks and remembers the size, file name and line of each, so that those still
 * live can be listed as leaks. Records and block pointers sit in two parallel arrays that share a
 * slot number and a capacity. An allocation takes a free slot, growing the arrays when all are
 * taken, and a free searches for the pointer and clears its slot. Freeing the last live block also
 * frees the arrays, and the next allocation starts them anew.
 */
#include "platform/core/memtrack.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/textformat.h"

namespace {

MemTrackRecord* g_Records = nullptr;
void** g_Blocks = nullptr;  // parallel to g_Records; null marks a free slot
uint32_t g_Capacity = 0;
uint32_t g_LiveCount = 0;
uint32_t g_LiveBytes = 0;

void StoreFileName(char* out, const char* file) {
  const char* name = file ? file : "";
  if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
  size_t len = std::strlen(name);
  // Keeps the end of a long name: "image_list.cpp" has 14 characters and becomes "age_list.cpp".
  // out needs 13 bytes.
  if (len > 12) name += len - 12;
  std::strncpy(out, name, 12);
  out[12] = 0;
}

void LogBlockLine(const char* format, const char* file, uint32_t line, const uint32_t* size) {
  char lineText[32], sizeText[32], text[256];
  FormatNumber(lineText, sizeof lineText, 1, 999, 0, line);
  if (size) FormatNumber(sizeText, sizeof sizeText, 1, 999, 0, *size);
  FormatText(text, sizeof text, format, file, lineText, size ? sizeText : nullptr);
  LogPrint(text);
}

}  // namespace

void MemTrackGrow() {
  // An empty table grows to 1200 slots, then to 2640.
  uint64_t grown = (static_cast<uint64_t>(g_Capacity) + 1000) * 6 / 5;  // (capacity + 1000) x 1.2
  if (grown > UINT32_MAX / sizeof(MemTrackRecord)) return;
  uint32_t n = static_cast<uint32_t>(grown);
  auto* records = static_cast<MemTrackRecord*>(std::realloc(g_Records, n * sizeof(MemTrackRecord)));
  if (!records) return;
  // Stored at once, since realloc may have freed the old array. If the second realloc fails,
  // g_Records is merely larger than g_Capacity says and both arrays stay usable.
  g_Records = records;
  auto* blocks = static_cast<void**>(std::realloc(g_Blocks, n * sizeof(void*)));
  if (!blocks) return;
  g_Blocks = blocks;
  // The new slots must be cleared: a null block pointer is what marks them free.
  std::memset(g_Records + g_Capacity, 0, (n - g_Capacity) * sizeof(MemTrackRecord));
  std::memset(g_Blocks + g_Capacity, 0, (n - g_Capacity) * sizeof(void*));
  g_Capacity = n;
}

void* MemTrackAlloc(size_t size, const char* file, int line) {
  if (g_LiveCount >= g_Capacity) MemTrackGrow();
  uint32_t slot = g_Capacity;
  while (slot > 0 && g_Blocks[slot - 1]) --slot;
  // Reached when the table was full and could not grow; the allocation then fails as if memory had
  // run out.
  if (slot == 0) return nullptr;
  --slot;
  // A distinct block even for size 0, since a null pointer marks a free slot.
  void* block = std::malloc(size ? size : 1);
  // The slot is filled only after this test, so a failed malloc leaves the table unchanged.
  if (!block) return nullptr;
  g_Blocks[slot] = block;
  MemTrackRecord& r = g_Records[slot];
  r.size = static_cast<uint32_t>(size);
  StoreFileName(r.file, file);
  r.line = static_cast<uint32_t>(line);
  ++g_LiveCount;
  g_LiveBytes += r.size;
  return block;
}

void MemTrackFree(void* block, const char* file, int line) {
  if (!block) return;
  // Searches from the top down; slot ends at 0 when the block is unknown.
  uint32_t slot = g_Capacity;
  while (slot > 0 && g_Blocks[slot - 1] != block) --slot;
  if (slot > 0) {
    --slot;
    g_LiveBytes -= g_Records[slot].size;
    g_Blocks[slot] = nullptr;
    if (--g_LiveCount == 0) {
      std::free(g_Records);
      std::free(g_Blocks);
      g_Records = nullptr;
      g_Blocks = nullptr;
      g_Capacity = 0;
    }
  } else {
    // Names the place of the freeing call, as no record exists. The block is still passed to free
    // below.
    LogBlockLine("Deleting untracked memory - File '%1', Line %2", file ? file : "", static_cast<uint32_t>(line),
                 nullptr);
  }
  std::free(block);
}

// Only logs; the blocks and their records stay as they are.
void MemTrackReportLeaks() {
  for (uint32_t slot = g_Capacity; slot-- > 0;)
    if (g_Blocks[slot])
      LogBlockLine("Memory Leak from file '%1', Line %2, size %3", g_Records[slot].file, g_Records[slot].line,
                   &g_Records[slot].size);
  // Blocks of size 0 get a line above but add nothing to the total, so they alone produce no
  // summary.
  if (g_LiveBytes != 0) {
    char total[32], text[128];
    FormatNumber(total, sizeof total, 1, 999, 0, g_LiveBytes);
    FormatText(text, sizeof text, "Total memory leaked %1 bytes", total);
    LogPrint(text);
  }
}

uint32_t MemTrackCapacity() { return g_Capacity; }
uint32_t MemTrackLiveCount() { return g_LiveCount; }
uint32_t MemTrackLiveBytes() { return g_LiveBytes; }
