#include "screens/tools/build_tools.h"

#include "world/buildings/building.h"
#include "world/state/object_pools.h"
#include "world/towns/city.h"

int32_t BuildToolMode = 0;
int32_t BuildToolParams[4] = {0, 0, 0, 0};
ToolCell HoverTile = {-1, -1};
int32_t HoveredStationBuilding = 0;
int32_t HoveredCity = 0;
const int32_t HeightBrushSizes[5] = {1, 2, 5, 11, 20};
const int32_t TreeBrushSizes[5] = {0, 2, 5, 11, 20};
const int32_t ClearBrushSizes[5] = {0, 2, 5, 11, 20};
const int32_t BrushRadii[5] = {0, 1, 3, 7, 20};
int32_t g_MapEditorActive = 0;
int32_t g_PreviewBuildingRebuild = 0;
int32_t TrackDragActive = 0;
TrackDragState TrackDrag = {-1, -1, 0, -1, -1, 0};
int32_t g_TrackPreviewRebuild = 0;
int32_t g_ToolHoverTimer = 0;
int32_t g_OverviewHighlightCompany = 0;

int32_t StationToolPreviewCity() {
  if (BuildToolMode != kStationToolMode || PreviewBuilding <= 0) return 0;
  const Building* b = LiveBuilding(PreviewBuilding);
  // Look 3 is the refused preview.
  if (!b || b->kind != 0 || b->preview == 0 || b->preview >= 3 || b->entrance_x < 0 || b->entrance_y < 0) return 0;
  return static_cast<int32_t>(CityAtCell(b->entrance_x, b->entrance_y, 0));
}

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
