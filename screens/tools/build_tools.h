// The construction tools of the main screen: the tool state, the one switch
// between tools (SetBuildTool), what a pointer move and a press on the main
// map view do in each tool, and the removal of a tool's previews.
#pragma once
#include <cstdint>

#include "sim/commands/construction_rules.h"
#include "world/state/selections.h"

struct UiMessage;

// The current tool (0 select .. 19) and its parameters P1..P4.
extern int32_t BuildToolMode;
constexpr int32_t kTrackToolMode = 4;
constexpr int32_t kBuildingToolMode = 7;
constexpr int32_t kClearToolMode = 8;
constexpr int32_t kOverviewToolMode = 17;
constexpr int32_t kStationToolMode = 14;
constexpr int32_t kTerritoryToolMode = 18;
constexpr int32_t kToolModeCount = 20;
extern int32_t BuildToolParams[4];
// The cell the tool's preview is centred on; x = -1 when the pointer is over
// no cell.
extern ToolCell HoverTile;
// A preview of the current tool is on the map.
extern int32_t PreviewShown;
// The station building and the city the pointer rests on (0 none).
extern int32_t HoveredStationBuilding;
extern int32_t HoveredCity;
// Re-entry guard of SetBuildTool.
extern int32_t ToolBusy;
// The last mode chosen in each group that shares a toolbar button, by recall
// code 100 {9, 12}, 101 {10, 11}, 102 {1, 2, 3}, 103 {5, 6}.
extern int32_t ToolGroupLastMode[4];
// The remembered parameters, one row per mode (a group uses its first
// mode's row). Kept for the whole run, not saved.
extern int8_t ToolGroupMemory[kToolModeCount][4];
// Both memories as a program run starts with them.
void ToolMemoryAtStart();
// The station tool's automatic variant (the last preview's variant byte).
extern int32_t g_StationAutoVariant;
// Catchment radius by station size 0-2.
extern const int32_t StationCoverageRadius[3];
// The station preview's anchor and type, and the preview building, are the
// world's (world/state/selections.h).
// The city the station tool offers to serve: the one owning the cell of its
// preview's entrance, where the preview may be built; 0 when the tool is not
// current, shows no preview or is refused there.
int32_t StationToolPreviewCity();

// Brush radii by P1: height tools, tree tools, and the square brushes
// (paint, hill, territory); clearing and tile marks take ClearBrushSizes.
extern const int32_t HeightBrushSizes[5];
extern const int32_t TreeBrushSizes[5];
extern const int32_t BrushRadii[5];

// The tool's group: the mode whose memory row and toolbar button it shares.
int32_t ToolGroupOf(int32_t mode);
// Modes that change the world directly (the editor's painters): refused
// while more than one network player is in the game.
bool ToolEditsWorldDirectly(int32_t mode);
// A mode the tool switch refuses now: the world-editing tools while more
// than one network player is in the game (a peer's world would differ).
bool BuildToolRefused(int32_t mode);
// Switches the construction tool; p = -1 keeps the remembered value, force
// re-applies the tool when nothing changed. Mode 0 with 0, -1.. cancels it.
// A refused mode (BuildToolRefused) shows text 23 and changes nothing.
void SetBuildTool(int32_t mode, int32_t force, int32_t p1, int32_t p2, int32_t p3, int32_t p4);
// Removes the current tool's preview around HoverTile.
void BuildToolClearPreview();
// Clears the tool's highlights and preview and its cursor (pointer left the
// map, Escape, or a right press).
void CancelToolPreview();
// What a pointer move over the main map view does in the current tool.
void BuildToolHover(UiMessage* msg);
// What a left press on the main map view does in the current tool.
void BuildToolClick(UiMessage* msg);
// The cell under the message's pointer on its map view; false when none.
bool ToolCellAt(const UiMessage* msg, int32_t* x, int32_t* y);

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
