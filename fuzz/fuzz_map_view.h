// The map view both map fuzz targets paint their small world through: 160 x
// 120 pixels at the given rotation and zoom, centred near tile (25, 25) and
// nudged sideways by one byte of the input.
#pragma once
#include <cstdint>

#include "engine/draw/bitmap.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"

inline void FuzzPaintMapView(int rotation, int zoom, int8_t nudge) {
  static Bitmap bitmap = [] {
    Bitmap b{};
    BitmapCreate(&b, kEncodingPlain, 160, 120, 0);
    return b;
  }();
  MapView view{};
  view.zoom = 5, view.width = 160, view.height = 120;
  MapViewCreate(&view);
  RotateViewTo(&view, rotation);
  ZoomViewTo(&view, zoom);
  int32_t cx, cy;
  VertexScreenPos(rotation, 25, 25, 0, 0, &cx, &cy);
  ScrollViewTo(&view, (cx >> (7 - zoom)) - 80 + nudge, (cy >> (7 - zoom)) - 60);
  MapViewPaint(&view, &bitmap, 0, 0, 0, 0, 49, 49);
  MapViewDestroy(&view);
}
