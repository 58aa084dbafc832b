/*
 * Defines the dialog's one state object and a hold kept as counts, so that holds may nest while
 * each begin has its end.
 */
#include "screens/editor/map_settings_state.h"

#include "engine/sound/sfx.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

MapSettingsDialog g_MapSettings{};

void MapSettingsHoldBegin() {
  ++SfxQuietCount;
  ++RepaintHoldCount;
}

void MapSettingsHoldEnd() {
  --RepaintHoldCount;
  --SfxQuietCount;
  UiUpdateScreen(1, 0);
}
