// No map views are painted until the renderer draws the map: scrolling only
// moves the origin, and nothing is created, drawn, turned or invalidated.
#include "render/map_view.h"

uint32_t LastViewMoveTime = 0;
uint32_t AmbientNextUpdate = 0;

void MapViewPaint(MapView*, Bitmap*, int, int, int, int, int, int) {}
void MapViewCreate(MapView*) {}
void MapViewDestroy(MapView*) {}
void ScrollViewBy(MapView*, int, int) {}
void ScrollViewTo(MapView* view, int x, int y) {
  if (!view) return;
  view->origin_x = x;
  view->origin_y = y;
}
void InvalidateViewRect(MapView*, const int*) {}
void RotateViewBy(int32_t*, int32_t) {}
void ZoomViewTo(int32_t*, int32_t) {}
void ScrollMainViewTo(int32_t*, int32_t, int32_t) {}
