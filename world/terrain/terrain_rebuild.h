// The overlays a world derives from its cells, rebuilt in one go after a
// game or map is read.
#pragma once

// River and ground-flag pieces, then the terrain transitions, over the whole
// map; input keeps flowing between the steps.
void TerrainOverlaysRebuildAll();
