// Clearing an area of the map: track with its bridges and spans, buildings
// and trees, and in free-edit mode rivers, ground flags and (in the map
// editor) cities, after a pricing pass that checks ownership and cash.
#pragma once
#include <cstdint>

// Reasons a clearing is refused (0 none); 1, 2, 3 and 5 come from the track
// removal.
enum ClearAreaReason : int32_t {
  kClearCash = 6,              // the company's cash is below the cost
  kClearForeignBuilding = 7,   // a building of another company
  kClearForeignStation = 8,    // a building that serves another company's station
};

// Clears (or, with priceOnly, prices) the cells within the radius of (x, y)
// for a company (0 none); 1 when the area was (or could be) cleared, 0 when
// refused. The cost, rounded down to whole thousands, goes to costOut on
// success, the refusal reason (0 on success) to reasonOut; both may be null.
// showMessage shows a refusal in a message box; noHighlight leaves the tool
// highlight alone.
int ClearArea(int32_t company, int32_t x, int32_t y, int32_t radius, int priceOnly, int32_t* costOut,
              int32_t* reasonOut, int showMessage, int noHighlight);
// The language text of a refusal reason.
int32_t ClearAreaReasonText(int32_t reason);
