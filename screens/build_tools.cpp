/*
 * Holds the construction tools' shared state at its idle values, with no preview building and no
 * track line; the functions for tools, hovering and panels do nothing.
 */
#include "screens/build_tools.h"

int32_t PreviewBuilding = 0;
int32_t MapEditorActive = 0;
int32_t PreviewBuildingRebuild = 0;
int32_t TrackDragActive = 0;
TrackDragState TrackDrag = {-1, -1, 0, -1, -1, 0};
int32_t TrackPreviewRebuild = 0;
int32_t ToolHoverTimer = 0;

void SetBuildTool(int32_t mode, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
  (void)mode;
  (void)p1;
  (void)p2;
  (void)p3;
  (void)p4;
  (void)p5;
}

void BuildToolHover(UiMessage* msg) { (void)msg; }

// No builder panels until the main screen exists.
void ShowBuilderPanel(int32_t) {}
