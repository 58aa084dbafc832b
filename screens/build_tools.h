// The construction tools of the main screen.
#pragma once
#include <cstdint>

struct UiMessage;

// Switches the construction tool; mode 0 with 0, -1, -1, -1, -1 cancels it.
void SetBuildTool(int32_t mode, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
// What a pointer move over the main map view does in the current tool.
void BuildToolHover(UiMessage* msg);

// Opens a builder panel; 0 closes it.
void ShowBuilderPanel(int32_t panel);
// Set while the map editor runs.
extern int32_t MapEditorActive;
// Temporary building shown by the building and station tools (0 none).
extern int32_t PreviewBuilding;
// -1 asks the next hover to make the preview building again.
extern int32_t PreviewBuildingRebuild;

// The track tool's line: dragging flag, anchor and end cells with their
// directions (end x -1: no line).
struct TrackDragState {
  int32_t anchorX, anchorY, anchorDir;
  int32_t endX, endY, endDir;
};
extern int32_t TrackDragActive;
extern TrackDragState TrackDrag;
// -1 asks the next hover to lay the track preview again.
extern int32_t TrackPreviewRebuild;

// Time of the tool's last hover reaction; -100 lets the next one through.
extern int32_t ToolHoverTimer;
