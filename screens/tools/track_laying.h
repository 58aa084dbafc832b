// The track tool (mode 4): the one-cell piece shown under the pointer, the
// line dragged from an anchor cell with the builder's dry run, and the
// confirmed build sent to every peer as a game command.
#pragma once
#include <cstdint>

struct UiMessage;

// The option copies T1..T3 of the track group's P1..P3 (taken whenever the
// tool is entered) and the line mode P4.
extern int32_t g_TrackOptions[3];
// The last dry run found a route; its quoted cost is the builder's
// (g_TrackLastQuotedCost).
extern int32_t g_TrackRouteValid;
// The last dry run of a drag snapped its line or used a one-step piece.
extern int32_t g_TrackStraight;
// The last pointer position the tool reacted to.
extern int32_t g_TrackLastPointer[2];

// Step of direction 0-7 (0 is up the map, clockwise).
extern const int8_t kDirStepX[8];
extern const int8_t kDirStepY[8];

// The line mode 1 snap: the end (ex, ey) moved onto the straight or
// 45-degree line through the anchor nearest to it.
void SnapTrackLine(int32_t ax, int32_t ay, int32_t* ex, int32_t* ey);

// The hover of the track tool (pointer moves over the main map view).
void TrackToolHover(UiMessage* msg);
// A press of the track tool: starts a drag from the pressed cell.
void StartTrackDrag(UiMessage* msg);
// A pointer move while dragging: the line from the anchor to the pointer,
// priced and previewed by a dry run.
void DragTrackLine(UiMessage* msg);
// The release: the build is confirmed (cash checked) and sent.
void ConfirmLayTrack(UiMessage* msg);
// The local player's track was laid (its command ran and was taken): the
// laying sound. A build refused when it runs is not heard.
void TrackLaidSound();
