// No control classes exist yet, so UiFindControl never hands one out: these
// do nothing and report empty views and lists until the controls are built.
#include "ui/control.h"

void ControlInvalidate(Control*) {}
void MovieRefresh(Control*, int) {}
int32_t* GameViewData(Control*) { return nullptr; }
int32_t ListBoxItemAt(Control*, int32_t) { return -1; }
int32_t ListBoxTopRow(Control*) { return 0; }
int32_t ListBoxRowsPerPage(Control*) { return 0; }
void ListBoxRebuildRows(Control*) {}
int32_t ListBoxIndexOf(Control*, int32_t) { return -1; }
