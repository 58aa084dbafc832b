// The train route map: over the overview ground of the train screen's mini
// map, every station as a symbol (own or other company, numbered by its place
// in the route, highlighted under the pointer), the route's waypoints, the
// trains and one label, placed clear of the symbols. The painter is also the
// hit test: run over empty draw bounds it draws nothing and finds the station
// nearest a point and the rectangles of a symbol and its label.
#pragma once
#include <cstdint>

// The pseudo-id of a track tile under the pointer (a waypoint candidate).
constexpr int32_t kRouteMapWaypointCandidate = 12345;
// Pixels within which a station symbol's centre is picked.
constexpr int32_t kRouteMapPickDistance = 20;
// Shared image sets: station symbols, train symbols, drag frames.
constexpr int kRouteMapStationSymbols = 26;
constexpr int kRouteMapTrainSymbols = 3;
constexpr int kRouteMapDragFrames = 4;
constexpr int kFileHeaderReachedStations = 34545;
constexpr int32_t kWaypointLabelText = 3325;

struct RouteMapState {
  int32_t hoverId;  // 0 none, a station, or the waypoint candidate
  int32_t hoverTileX, hoverTileY;
  int32_t selectedId;  // whose rectangles the painter records; -1 none
  int32_t pickX, pickY;  // pick x 0: no pick
  int32_t nearest;
  int32_t bestDistance;
  int32_t symbolX, symbolY, symbolW, symbolH;
  int32_t labelX, labelY, labelW, labelH;
};
extern RouteMapState g_RouteMap;

// Forgets the hover and the selection (a new world or screen).
void RouteMapReset();
// The station or cell lit up under the pointer is lit up no more (the
// pointer left the map without a move over it, as a drag does).
void RouteMapForgetHover(int controlId);

// Paints (or, over empty draw bounds, only measures) the route map of a
// train. Origin in whole tiles, scale 16.16 pixels per tile.
void DrawRouteMap(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX, int32_t originY,
                  int32_t scaleX, int32_t scaleY, int drawTrains, int32_t trainId);
// What lies under (x, y), relative to the control: a station (id, -1, -1),
// a track tile (12345, tile x, tile y) or nothing (0, -1, -1).
void RouteMapHitTest(int32_t controlId, int32_t x, int32_t y, int32_t* hit, int32_t* tileX, int32_t* tileY);
// Pointer-move (message 139) and press (138) callbacks of the route map.
void OnRouteMapHover(int controlId, int x, int y);
void OnRouteMapClick(int controlId, int x, int y);
// Draws the dragged station's or waypoint's frame and label at (x, y).
void DrawMapStationLabel(int32_t controlId, int32_t draggedId, int32_t x, int32_t y, int32_t unused,
                         int32_t clipX0, int32_t clipY0, int32_t clipX1, int32_t clipY1);
// The draw callback (message 137) form: clipped to the current draw bounds,
// which the cursor sets to the screen.
void OnRouteMapDragDraw(int controlId, int draggedId, int x, int y);
