// The map editor's map settings dialog, on the header of the loaded map.
#pragma once

void OpenMapSettingsDialog();
