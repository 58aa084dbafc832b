// The four kinds of dirty rectangle: per view, per rotation, terrain shading
// and map flags. Invalidations only grow rectangles; the paint recomputes.
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"

DirtyRegion g_RotationDirty[4] = {};
DirtyRegion g_TerrainDirty = {};
DirtyRegion g_MapFlagsDirty = {};

namespace {
// Keeps one box around everything reported, so areas between two reports count as dirty too: x
// 2..4 followed by 7..9 gives 2..9. While dirty is 0 the old corners are ignored, so clearing the
// flag is enough to empty a region.
void Grow(DirtyRegion* r, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (r->dirty) {
    if (x0 < r->x0) r->x0 = x0;
    if (y0 < r->y0) r->y0 = y0;
    if (x1 > r->x1) r->x1 = x1;
    if (y1 > r->y1) r->y1 = y1;
  } else {
    *r = {x0, y0, x1, y1, 1};
  }
}
}  // namespace

// Grows the view's own rectangle by the same rule as Grow; a null view is ignored.
void InvalidateViewRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, MapView* view) {
  if (!view) return;
  if (view->dirty) {
    if (x0 < view->dirty_x0) view->dirty_x0 = x0;
    if (y0 < view->dirty_y0) view->dirty_y0 = y0;
    if (x1 > view->dirty_x1) view->dirty_x1 = x1;
    if (y1 > view->dirty_y1) view->dirty_y1 = y1;
  } else {
    view->dirty_x0 = x0, view->dirty_y0 = y0, view->dirty_x1 = x1, view->dirty_y1 = y1;
  }
  view->dirty = 1;
}

void InvalidateViewRect(MapView* view, const int* rect) {
  if (rect) InvalidateViewRect(rect[0], rect[1], rect[2], rect[3], view);
}

// Views showing this rotation are marked as well, because their tile classes are worked out from
// its projected vertices.
void InvalidateRotationRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int rotation) {
  Grow(&g_RotationDirty[rotation & 3], x0, y0, x1, y1);
  for (MapView* v = g_MapViewList; v; v = v->next)
    if ((v->rotation & 3) == (rotation & 3)) InvalidateViewRect(x0, y0, x1, y1, v);
}

void InvalidateAllViews() {
  for (MapView* v = g_MapViewList; v; v = v->next) v->redraw_all = 1;
}

void InvalidateTerrainRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Grow(&g_TerrainDirty, x0, y0, x1, y1);
}

// A changed height alters the flat flags, the slope shades and the projection in all four
// rotations, so each of these regions grows.
void InvalidateMapRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Grow(&g_MapFlagsDirty, x0, y0, x1, y1);
  InvalidateTerrainRect(x0, y0, x1, y1);
  for (int r = 0; r < 4; ++r) InvalidateRotationRect(x0, y0, x1, y1, r);
}
