// The objects of the resource cache, built, destroyed and refreshed by type.
#include <cstdint>

#include "engine/font.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "platform/core/resource_cache.h"
#include "platform/startup/engine.h"

void* ResCreateObject(int type, uint32_t itemId) {
  switch (type) {
    case kResImageList: return ImageListLoad(new ImageList(), itemId);
    case kResShadeTable: return ShadeTableCreate(new ShadeTable(), itemId);
    case kResFont: return FontCreate(new Font(), itemId);
  }
  return nullptr;
}

void ResDestroyObject(int type, void* object) {
  switch (type) {
    case kResImageList: ImageListDestroy(static_cast<ImageList*>(object), 3); break;
    case kResShadeTable: ShadeTableDestroy(static_cast<ShadeTable*>(object), 3); break;
    case kResFont: FontDestroy(static_cast<Font*>(object), 3); break;
  }
}

void ResRefreshObject(int type, void* object, uint32_t itemId) {
  if (type != kResShadeTable) return;
  auto* table = static_cast<ShadeTable*>(object);
  // In 16-bit colour the table is rebuilt at once; a palette display reloads
  // it when it is next used.
  if (ColourDepthIndex == 0) {
    ShadeTableFreeData(table);
    ShadeTableLoad(table, itemId);
  } else {
    table->dirty = 1;
  }
}
