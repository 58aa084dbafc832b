// The class operations the game calls. Until the list box and game view
// classes exist, lists report no rows, a game view is only invalidated, and
// game views carry no view data.
#include "ui/control.h"

#include "ui/controls/control_base.h"

void GameViewRedraw(Control* view, int32_t, int32_t, int32_t, int32_t) {
  if (view && ControlIsVisible(view)) view->Invalidate();
}
int32_t* GameViewData(Control*) { return nullptr; }
int32_t ListBoxItemAt(Control*, int32_t) { return -1; }
int32_t ListBoxTopRow(Control*) { return 0; }
int32_t ListBoxRowsPerPage(Control*) { return 0; }
void ListBoxRebuildRows(Control*) {}
int32_t ListBoxIndexOf(Control*, int32_t) { return -1; }
