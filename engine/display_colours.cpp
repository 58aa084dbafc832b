// Least form until the display colours are built: only the terrain sets'
// colour 0 is kept clear.
#include "engine/display_colours.h"

#include "engine/image_list.h"
#include "world/terrain_images.h"

void ShadeTablesAlloc() {}
void ShadeTablesRebuild() {}
void BuildUiColours() {}
void BuildGreenRedRamp() {}

void TerrainImagesClearColourZero() {
  for (ImageList* list : g_TerrainImageLists.lists) ImageListClearColourZero(list);
}
