// No map views exist until the renderer draws the map.
#include "render/map_view.h"

void MapViewPaint(MapView*, Bitmap*, int, int, int, int, int, int) {}
void MapViewCreate(MapView*) {}
void MapViewDestroy(MapView*) {}
void ScrollViewBy(MapView*, int, int) {}
void ScrollViewTo(MapView*, int, int) {}
void InvalidateViewRect(MapView*, const int*) {}
void RotateViewBy(int32_t*, int32_t) {}
void ZoomViewTo(int32_t*, int32_t) {}
void ScrollMainViewTo(int32_t*, int32_t, int32_t) {}
