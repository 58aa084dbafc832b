// Least form: no map views exist yet.
#include "render/map_view.h"

void MapViewPaint(MapView*, Bitmap*, int, int, int, int, int, int) {}
void MapViewCreate(MapView*) {}
void MapViewDestroy(MapView*) {}
void ScrollViewBy(MapView*, int, int) {}
void ScrollViewTo(MapView*, int, int) {}
void InvalidateViewRect(MapView*, const int*) {}
