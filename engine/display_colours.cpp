// Only colour 0 of the terrain image sets is kept clear; the rest of the
// display colour set-up comes with palettes and pixel formats.
#include "engine/display_colours.h"

#include "platform/core/image_list.h"
#include "world/terrain/terrain_images.h"

void ShadeTablesAlloc() {}
void ShadeTablesRebuild() {}
void BuildUiColours() {}
void BuildGreenRedRamp() {}

void TerrainImagesClearColourZero() {
  for (ImageList* list : g_TerrainImageLists.lists) ImageListClearColourZero(list);
}
