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
// Whether the text fits one row of the list: rows are drawn on one line, in
// the row's width, and what wraps past it is not seen.
bool ListBoxRowTextFits(Control* list, const char* text);
// Redraws a visible game view over the cells (0, 0, 9999, 9999: all) and adds
// the drawn area to the dirty list.
void GameViewRedraw(Control* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
