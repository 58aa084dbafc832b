// The boxes and windows the model asks for through its notifications: boxes
// with a body the screens build for its kind, the win/lose window and the
// high-score tables.
#pragma once

// A box of the model's with the body of its kind (MessageBoxContent); a kind
// without a body here is a plain box (content -1 or below: none).
int ShowContentBox(const char* text, int style, int contentHeight, int contentKind);
// Installs the handlers above and the scenario-end windows in the view
// notifications.
void InstallDialogNotices();
