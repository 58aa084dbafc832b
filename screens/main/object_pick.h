// Which object of the map is drawn under a screen point, and the two tool
// highlight flags of the map.
#pragma once
#include <cstdint>

struct UiMessage;

// Kind 0 nothing, 1 building, 2 train unit, 3 city or label; the object id.
struct PickResult {
  uint8_t kind;
  uint16_t id;
};
extern PickResult g_PickResult;

// Fills g_PickResult for the pointer of msg over the main map view and the
// cell (tileX, tileY) under it: the view draws itself clipped to the one
// pixel under the pointer with the map pick on, and the screen is left as
// it was. Ground features, effects, masts and bridge parts count as
// nothing; then a building standing on a water cell, or a building of the
// types that draw no body of their own, is taken from the cell.
void PickObjectAt(const UiMessage* msg, int32_t tileX, int32_t tileY);

// The tool highlight flags: each, when set, is cleared and the highlight
// recomputed.
extern int32_t g_ToolHighlightA;
extern int32_t g_ToolHighlightB;
void ClearHighlightA();
void ClearHighlightB();
