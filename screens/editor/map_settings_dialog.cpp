#include "screens/editor/map_settings_dialog.h"

// The dialog is not built yet: the editor's button opens nothing until it is.
void OpenMapSettingsDialog() {}
