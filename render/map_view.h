// The map-view operations the game-view control calls through the UI's hooks.
#pragma once
#include <cstdint>

struct MapView;
struct Bitmap;

void MapViewPaint(MapView* view, Bitmap* target, int screenX, int screenY, int x0, int y0, int x1, int y1);
void MapViewCreate(MapView* view);
void MapViewDestroy(MapView* view);
void ScrollViewBy(MapView* view, int x, int y);
void ScrollViewTo(MapView* view, int x, int y);
void InvalidateViewRect(MapView* view, const int* rect);
// Turn and zoom the main view given by its data block (FindGameViewData).
void RotateViewBy(int32_t* viewData, int32_t quarterTurns);
void ZoomViewTo(int32_t* viewData, int32_t zoom);
// Scrolls the main view to centre on a point in pixels of its zoom.
void ScrollMainViewTo(int32_t* viewData, int32_t x, int32_t y);
