// The track preview holds only its flag and rectangle until track building
// fills it.
#include "world/track_build.h"

#include "ui/ui_repaint.h"

int32_t g_TrackBuildCompany = 0;
int32_t g_TrackSingleTrack = 0;
int32_t g_TrackElectrified = 0;
int32_t g_TrackBridgeType = 0;
int32_t g_TrackLineMode = 0;

int32_t g_TrackPreviewShown = 0;
int32_t g_TrackPreviewRect[4] = {9999, 9999, -1, -1};

void ClearTrackPreview(int redrawScreen, int rebuildTiles) {
  (void)rebuildTiles;
  if (!g_TrackPreviewShown) return;
  g_TrackPreviewShown = 0;
  g_TrackPreviewRect[0] = g_TrackPreviewRect[1] = 9999;
  g_TrackPreviewRect[2] = g_TrackPreviewRect[3] = -1;
  if (redrawScreen) UiUpdateScreen(1, 0);
}

// No route is found, so nothing is laid, until track building exists.
int32_t BuildTrack(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int, int, int, int) { return 0; }
