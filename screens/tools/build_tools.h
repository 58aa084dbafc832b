// The construction tools of the main screen.
#pragma once
#include <cstdint>

#include "world/state/selections.h"

struct UiMessage;

// The current tool (0 select .. 19) and its parameters P1..P4.
extern int32_t BuildToolMode;
constexpr int32_t kOverviewToolMode = 17;
constexpr int32_t kStationToolMode = 14;
extern int32_t BuildToolParams[4];
// The cell the tool's preview is centred on; x = -1 when the pointer is over
// no cell.
extern ToolCell HoverTile;
// The station building and the city the pointer rests on (0 none).
extern int32_t HoveredStationBuilding;
extern int32_t HoveredCity;
// The station preview's anchor and type, and the preview building, are the
// world's (world/state/selections.h).
// The city the station tool offers to serve: the one owning the cell of its
// preview's entrance, where the preview may be built; 0 when the tool is not
// current, shows no preview or is refused there.
int32_t StationToolPreviewCity();

// Brush radii by P1: height tools, tree tools, clearing and tile marks, and
// the square brushes (paint, hill, territory).
extern const int32_t HeightBrushSizes[5];
extern const int32_t TreeBrushSizes[5];
extern const int32_t ClearBrushSizes[5];
extern const int32_t BrushRadii[5];

// Switches the construction tool; mode 0 with 0, -1, -1, -1, -1 cancels it.
void SetBuildTool(int32_t mode, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
// What a pointer move over the main map view does in the current tool.
void BuildToolHover(UiMessage* msg);

// Opens a builder panel; 0 closes it.
void ShowBuilderPanel(int32_t panel);
// Set while the map editor runs.
extern int32_t g_MapEditorActive;
// -1 asks the next hover to make the preview building again.
extern int32_t g_PreviewBuildingRebuild;

// The track tool's line: dragging flag, anchor and end cells with their
// directions (end x -1: no line).
struct TrackDragState {
  int32_t anchorX, anchorY, anchorDir;
  int32_t endX, endY, endDir;
};
extern int32_t TrackDragActive;
extern TrackDragState TrackDrag;
// -1 asks the next hover to lay the track preview again.
extern int32_t g_TrackPreviewRebuild;

// Time of the tool's last hover reaction; -100 lets the next one through.
extern int32_t g_ToolHoverTimer;

// The company the overview tool shows alone (0 none); its track is drawn
// lighter and every other company's darker.
extern int32_t g_OverviewHighlightCompany;
