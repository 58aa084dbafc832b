// The settings dialog of the main screen's toolbar.
#pragma once

void OpenSettingsDialog();
