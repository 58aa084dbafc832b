// The toolkit's side of the dirty lists: what the screen update and the
// shutdown do with them.
#pragma once
#include <cstdint>

// Adds to list 0 (dirty, merged) or 1 (present) even while a repaint runs.
void DirtyListAdd(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int kind);
// Moves what arrived during a repaint into the lists.
void DirtyListsReAddDeferred();
// Moves the present list into the dirty list, merging.
void DirtyListsMovePresentToDirty();
// Moves the dirty list into the present list (dropping what the present list
// already covers): what was painted but not yet presented, for the next
// present. Whether there was any.
bool DirtyListsMoveDirtyToPresent();
// Visits the dirty list, newest first.
void DirtyListsForEach(void (*visit)(int32_t x0, int32_t y0, int32_t x1, int32_t y1));
bool DirtyListEmpty();
// Frees every list and the kept nodes (at UI shutdown).
void DirtyListsReleaseAll();
