// The objects of the resource cache that the graphics engine builds, and the
// refresh of colour tables after a palette or display format change.
#include "engine/resource_kinds.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/text/font.h"
#include "platform/core/resource_cache.h"
#include "platform/core/shade_table.h"

namespace {

Font* CreateFont(uint32_t itemId) { return FontCreate(new Font(), itemId); }

void DestroyFont(Font* font) { FontDestroy(font, 3); }

void RefreshShadeTable(ShadeTable* table, uint32_t itemId) {
  // In 16-bit colour the table is rebuilt at once; a palette display reloads
  // it when it is next used.
  if (ColourDepthIndex == 0) {
    ShadeTableFreeData(table);
    ShadeTableLoad(table, itemId);
  } else {
    table->dirty = 1;
  }
}

}  // namespace

void InstallResourceKinds() { g_ResourceKindHooks = ResourceKindHooks{CreateFont, DestroyFont, RefreshShadeTable}; }
