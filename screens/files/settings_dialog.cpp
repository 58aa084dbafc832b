#include "screens/files/settings_dialog.h"

// The dialog is not built yet: the toolbar button opens nothing until it is.
void OpenSettingsDialog() {}
