/*
 * Shares pack resources through a growing table whose entries are found by type and item id on
 * loading and by object pointer on release. ResLoad either raises the count of a matching entry or
 * claims a free one and has the object built for it. ResRelease lowers the count and, at zero,
 * empties the entry and destroys the object. Entries can move when the table grows, so a pointer
 * to one must not be kept across a load. Shutdown uses the same release path after logging what is
 * still held.
 */
#include "platform/core/resource_cache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/image_list.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/shade_table.h"
#include "platform/core/textformat.h"

// The pointers start null, and each use below tests its own before calling it.
ResourceKindHooks g_ResourceKindHooks = {};

namespace {

ResourceCacheEntry* g_ResCache = nullptr;
int g_ResCacheSize = 0;

ResourceCacheEntry* FindEntry(const void* object) {
  if (!object) return nullptr;
  for (int i = 0; i < g_ResCacheSize; ++i)
    if (g_ResCache[i].useCount && g_ResCache[i].object == object) return &g_ResCache[i];
  return nullptr;
}

// Searches from the end, so the first load into a fresh table of 100 takes entry 99.
int FreeEntry() {
  for (int i = g_ResCacheSize; i-- > 0;)
    if (!g_ResCache[i].useCount) return i;
  return -1;
}

void* ResCreateObject(int type, uint32_t itemId) {
  switch (type) {
    case kResImageList: return ImageListLoad(new ImageList(), itemId);
    case kResShadeTable: return ShadeTableCreate(new ShadeTable(), itemId);
    case kResFont: return g_ResourceKindHooks.fontCreate ? g_ResourceKindHooks.fontCreate(itemId) : nullptr;
  }
  return nullptr;
}

void ResDestroyObject(int type, void* object) {
  switch (type) {
    case kResImageList: ImageListDestroy(static_cast<ImageList*>(object), 3); break;
    // In 3, bit 0 makes ShadeTableDestroy delete the object too, matching the new in
    // ResCreateObject.
    case kResShadeTable: ShadeTableDestroy(static_cast<ShadeTable*>(object), 3); break;
    case kResFont:
      if (g_ResourceKindHooks.fontDestroy) g_ResourceKindHooks.fontDestroy(static_cast<Font*>(object));
      break;
  }
}

}  // namespace

void ResCacheGrow() {
  int size = g_ResCacheSize + 100;
  auto* grown = static_cast<ResourceCacheEntry*>(std::realloc(g_ResCache, sizeof(ResourceCacheEntry) * size));
  // A failed realloc leaves the old block valid, so the table and its size stay as they were.
  if (!grown) return;
  std::memset(grown + g_ResCacheSize, 0, sizeof(ResourceCacheEntry) * 100);
  g_ResCache = grown;
  g_ResCacheSize = size;
}

void* ResLoad(int type, const char* name) {
  // An entry holds just one of the two hashes, depending on which the packs had when it was
  // loaded, so the search accepts both.
  uint32_t first = PackHashName(name);
  uint32_t second = PackHashNameAlt(name);
  for (int i = 0; i < g_ResCacheSize; ++i) {
    ResourceCacheEntry& e = g_ResCache[i];
    if (e.useCount && e.type == type && (e.itemId == first || e.itemId == second)) {
      ++e.useCount;
      return e.object;
    }
  }
  int slot = FreeEntry();
  if (slot < 0) {
    ResCacheGrow();
    slot = FreeEntry();
    if (slot < 0) return nullptr;
  }
  uint32_t id = PackHasItem(first) ? first : second;
  // Taken before constructing, since constructors load other resources (and
  // may grow the cache, so the entry is kept by index).
  g_ResCache[slot] = ResourceCacheEntry{1, id, static_cast<uint8_t>(type), nullptr};
  void* object = ResCreateObject(type, id);
  if (!object) {
    g_ResCache[slot] = ResourceCacheEntry{};
    return nullptr;
  }
  g_ResCache[slot].object = object;
  return object;
}

ImageList* ResLoadImage(const char* name) { return static_cast<ImageList*>(ResLoad(kResImageList, name)); }

ShadeTable* ResLoadShadeTable(const char* name) {
  return static_cast<ShadeTable*>(ResLoad(kResShadeTable, name));
}

Font* ResLoadFont(int n) {
  char number[32];
  // For n = 12 the name is "font12.dat".
  FormatNumber(number, sizeof number, 1, 999, 0, n);
  char name[64];
  FormatText(name, sizeof name, "font%s.dat", number);
  return static_cast<Font*>(ResLoad(kResFont, name));
}

void ResAddUse(const void* object) {
  if (ResourceCacheEntry* e = FindEntry(object)) ++e->useCount;
}

void ResRelease(const void* object) {
  ResourceCacheEntry* e = FindEntry(object);
  if (!e || --e->useCount) return;
  // The entry is copied and emptied before the destroy call, so a destructor that releases other
  // resources meets a consistent table and this slot is already free.
  ResourceCacheEntry gone = *e;
  *e = ResourceCacheEntry{};
  ResDestroyObject(gone.type, gone.object);
}

void ResFormatLeak(char* dest, size_t size, int entryIndex, uint32_t itemId, int type, int useCount,
                   const void* object) {
  char index[32], id[32], kind[32], count[32], address[32];
  // Style 7 prints plain digits without separators; a double holds addresses exactly up to 2^53.
  FormatNumber(index, sizeof index, 7, 0, 0, entryIndex);
  FormatNumber(id, sizeof id, 7, 0, 0, itemId);
  FormatNumber(kind, sizeof kind, 7, 0, 0, type);
  FormatNumber(count, sizeof count, 7, 0, 0, useCount);
  FormatNumber(address, sizeof address, 7, 0, 0, static_cast<double>(reinterpret_cast<uintptr_t>(object)));
  std::snprintf(dest, size, "Pack Item leaked  #:%4s  id:%12s   type:%12s  usedCount:%12s  ptr:%12s   size:",
                index, id, kind, count, address);
}

void ResCacheReleaseAll() {
  for (int i = 0; i < g_ResCacheSize; ++i) {
    ResourceCacheEntry& e = g_ResCache[i];
    if (!e.useCount) continue;
    int entry = 0;
    PackFindItem(e.itemId, nullptr, &entry, 0);
    char line[512];
    ResFormatLeak(line, sizeof line, entry, e.itemId, e.type, e.useCount, e.object);
    LogPrint(line);
    // Forcing the count to one makes the next release the last, however many uses were held.
    e.useCount = 1;
    ResRelease(e.object);
  }
  std::free(g_ResCache);
  g_ResCache = nullptr;
  g_ResCacheSize = 0;
}

void ShadeTablesReload() {
  for (int i = 0; i < g_ResCacheSize; ++i) {
    ResourceCacheEntry& e = g_ResCache[i];
    if (e.useCount && e.type == kResShadeTable && g_ResourceKindHooks.shadeTableRefresh)
      g_ResourceKindHooks.shadeTableRefresh(static_cast<ShadeTable*>(e.object), e.itemId);
  }
}

int ResUseCount(const void* object) {
  const ResourceCacheEntry* e = FindEntry(object);
  return e ? e->useCount : 0;
}
