// The map-view operations the game-view control calls through the UI's hooks.
#pragma once

struct MapView;
struct Bitmap;

void MapViewPaint(MapView* view, Bitmap* target, int screenX, int screenY, int x0, int y0, int x1, int y1);
void MapViewCreate(MapView* view);
void MapViewDestroy(MapView* view);
void ScrollViewBy(MapView* view, int x, int y);
void ScrollViewTo(MapView* view, int x, int y);
void InvalidateViewRect(MapView* view, const int* rect);
