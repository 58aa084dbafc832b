// The resource cache: image sets, colour tables and fonts loaded once by name
// from the packs and shared, with a use count per resource.
#pragma once
#include <cstddef>
#include <cstdint>

struct ImageList;
struct ShadeTable;
struct Font;

enum ResourceType : uint8_t { kResImageList = 0, kResShadeTable = 1, kResFont = 2 };

// A free entry is all zero.
struct ResourceCacheEntry {
  // Every 8-bit image of every loaded set holds a use of its colour table, so
  // a table shared across the data set can pass 65,535 uses.
  uint32_t useCount;
  uint32_t itemId;
  uint8_t type;
  void* object;
};

// The object for name: the cached one of that type (one more use), or a new
// one built from the pack item. A missing item is the fatal stop of the packs.
void* ResLoad(int type, const char* name);
ImageList* ResLoadImage(const char* name);
ShadeTable* ResLoadShadeTable(const char* name);
// Font n is the item "font<n>.dat".
Font* ResLoadFont(int n);
// One more use of a cached object, as ResLoad of its name would give; null or
// unknown objects are ignored.
void ResAddUse(const void* object);
// Drops one use; the last destroys the object. Null or unknown objects are ignored.
void ResRelease(const void* object);
// Adds 100 free entries.
void ResCacheGrow();
// Logs each resource still in use, destroys it and frees the cache.
void ResCacheReleaseAll();
// Brings every cached colour table up to date after a palette or format change.
void ShadeTablesReload();

// The cache builds image sets and colour tables itself. What it asks of the
// graphics engine, which installs these when it starts: build a font from its
// pack item (null when it cannot), destroy one, and bring a colour table up to
// date after a palette or display format change. Until they are installed (a
// program of the game model alone) a font load gives null and a reload leaves
// the tables as they are.
struct ResourceKindHooks {
  Font* (*fontCreate)(uint32_t itemId);
  void (*fontDestroy)(Font* font);
  void (*shadeTableRefresh)(ShadeTable* table, uint32_t itemId);
};
extern ResourceKindHooks g_ResourceKindHooks;

// Uses of a cached object; 0 when it is not in the cache.
int ResUseCount(const void* object);
// The log line for a resource still in use at shutdown.
void ResFormatLeak(char* dest, size_t size, int entryIndex, uint32_t itemId, int type, int useCount,
                   const void* object);
