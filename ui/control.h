// Operations on single controls that the game calls: invalidating, movies,
// the view data of game views and the rows of list boxes.
#pragma once
#include <cstdint>

struct Control;

// Adds the control's screen rectangle to the dirty list when it is visible.
void ControlInvalidate(Control* control);
// A visible movie control shows its next frame (advance set) or is invalidated.
void MovieRefresh(Control* movie, int advance);
// The view data block a game view control carries (see FindGameViewData);
// null for null or another control.
int32_t* GameViewData(Control* control);
// The item id of a list row, -1 when the row is empty.
int32_t ListBoxItemAt(Control* list, int32_t row);
// The first visible row and the number of visible rows.
int32_t ListBoxTopRow(Control* list);
int32_t ListBoxRowsPerPage(Control* list);
// Drops and rebuilds the controls of a list box's visible rows.
void ListBoxRebuildRows(Control* list);
// The row of the list that holds the item id, -1 when none does.
int32_t ListBoxIndexOf(Control* list, int32_t item);
