// Track building: the settings a build publishes and the track preview.
#pragma once
#include <cstdint>

// Read by the route search, its cell prices and track-piece creation.
extern int32_t g_TrackBuildCompany;
extern int32_t g_TrackSingleTrack;
extern int32_t g_TrackElectrified;
extern int32_t g_TrackBridgeType;  // 0-7
extern int32_t g_TrackLineMode;    // set only around a dry run

// The dry run's preview: whether one is shown and its cell rectangle
// (9999, 9999, -1, -1 when none).
extern int32_t g_TrackPreviewShown;
extern int32_t g_TrackPreviewRect[4];

// Removes the preview; nothing when there is none.
void ClearTrackPreview(int redrawScreen, int rebuildTiles);

// Lays (or with dryRun prices) track for a company from (x0, y0) to (x1, y1)
// leaving and arriving by the given directions (-1 any); 1 when a route was
// found.
int32_t BuildTrack(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                   int32_t endDir, int dryRun, int singleTrack, int electrified, int bridgeType);
