// The rasterizer's single state: what the map paint sets once per paint and
// once per tile, and what the tile fill keeps for the edge walkers and the
// span fillers.
#pragma once
#include <cstdint>

struct Bitmap;
struct Image;
struct MapCell;
struct VertexHeight;
struct ScreenVertex;
struct RenderCacheEntry;

struct RasterState {
  // Once per paint.
  Bitmap* target;
  void* pixels;  // u16 in 16-bit mode, u8 in 8-bit mode
  int32_t pitch;
  int32_t clip_x0, clip_x1, clip_y0, clip_y1;
  bool clip_whole_view;
  int32_t zoom_shift;  // 7 - zoom
  int32_t rotation;
  int32_t origin_x, origin_y;
  int32_t bottom_offset, left_offset;
  int32_t corner[4];  // (rotation + k) mod 4
  bool smooth_shading;
  bool textured;
  bool untextured_fill;
  bool ramp_colours;
  bool grid;
  bool grid_from_ramp;
  bool grid_diagonal;
  bool cell_marks;
  bool animate;
  bool hidden[8];
  int32_t tick;
  // Once per tile.
  int32_t tile_index;
  int32_t tile_x, tile_y;
  MapCell* cell;
  const RenderCacheEntry* entry;
  const ScreenVertex* vertices;
  const VertexHeight* lights;
  bool needs_clipping;
  // The tile fill's own.
  int32_t X[3], Y[3], U[3], V[3], L[3];
  int32_t qX[4], qY[4], qU[4], qV[4], qL[4];
  bool second_triangle;
  bool layer_drawn;
  bool overlay_layer;
  Image* texture_image;
  const uint8_t* texels;
  const void* colour_base;  // 32 rows of 256 target pixels
  uint32_t coord_mask;
  uint32_t coord_extent;
  int32_t row_shift;
  int32_t texture_level;  // zoom level the texture frame was made for
  int32_t step_u, step_v;
  const void* ramp_row;  // 32 target pixels
  uint16_t flat16;
  uint8_t flat8;
};

extern RasterState g_Raster;
