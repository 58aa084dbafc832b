// The highlight that the map renderer adds as a tint: the area a construction
// tool will touch, station catchments, the city or territory under the
// pointer, building and bridge cells, and the traffic on track.
#pragma once
#include <cstdint>

// One byte per cell (index y * width + x) while something is highlighted,
// else null; contributions add up, wrapping in 8 bits.
extern uint8_t* MapHighlight;
// Set while some building may carry a catchment highlight (34).
extern int32_t g_BuildingsHighlighted;

// Recomputes the highlight and the building highlights for the current tool,
// pointer and hovered object; with clear set, removes them.
void UpdateMapHighlight(int clear);
// Sets every building highlight back to 0 and redraws around them.
void ClearBuildingHighlights();
// Fills the highlight with the preview of the flood-fill or level tool.
void HighlightFillPreview(int32_t x, int32_t y);
