// The ground of one tile: overlays from the highest layer down, each filling
// only what the layers above left 0, then the base terrain; then marks and
// grid lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "platform/core/image_list.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/shade_table.h"
#include "render/raster.h"
#include "render/raster/raster_state.h"
#include "render/raster/walkers.h"
#include "render/render_cache.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

RasterState g_Raster = {};
uint8_t** g_RasterHighlight = nullptr;

namespace {

constexpr uint8_t kCellUniformShade = 0x20;

// Texture corners (u, v) of a 64-texel tile, quadrilateral order top, right,
// bottom, left; rows 4..7 are inset by one texel.
constexpr int32_t kQuadCorners[8][4][2] = {
    {{0, 0}, {64, 0}, {64, 64}, {0, 64}}, {{64, 0}, {64, 64}, {0, 64}, {0, 0}},
    {{64, 64}, {0, 64}, {0, 0}, {64, 0}}, {{0, 64}, {0, 0}, {64, 0}, {64, 64}},
    {{0, 0}, {63, 0}, {63, 63}, {0, 63}}, {{63, 0}, {63, 63}, {0, 63}, {0, 0}},
    {{63, 63}, {0, 63}, {0, 0}, {63, 0}}, {{0, 63}, {0, 0}, {63, 0}, {63, 63}},
};
// Quadrilateral corners of the right triangle (top, right, bottom) and of the
// left one (top, bottom, left).
constexpr int kRightOfQuad[3] = {0, 1, 2};
constexpr int kLeftOfQuad[3] = {0, 2, 3};

using Walker = void (*)();
struct WalkerSet {
  Walker flat, ramp, tex, texLit;
};
constexpr WalkerSet kTri16 = {RasterTri16Flat, RasterTri16Ramp, RasterTri16Tex, RasterTri16TexLit};
constexpr WalkerSet kTri8 = {RasterTri8Flat, RasterTri8Ramp, RasterTri8Tex, RasterTri8TexLit};
constexpr WalkerSet kQuad16 = {RasterQuad16Flat, RasterQuad16Ramp, RasterQuad16Tex, RasterQuad16TexLit};
constexpr WalkerSet kQuad8 = {RasterQuad8Flat, RasterQuad8Ramp, RasterQuad8Tex, RasterQuad8TexLit};

int32_t Cap(int32_t level) { return level < 0 ? 0 : level > 31 ? 31 : level; }

// The shape being filled: three triangle corners or four quadrilateral ones.
struct Shape {
  bool quad;
  const int* corners;  // indexes into the tile's four corners
  int count;
  int32_t* L;          // the state's level array of the shape
  int32_t* U;
  int32_t* V;
  const WalkerSet* walkers;
};

// The 32 rows of a colour table as one block, or null when the table does not
// hold them one after the other in the target's depth.
const void* ColourBase(Image* image, bool is8) {
  ShadeTable* t = image->colourTable;
  if (!t || !t->data || (t->loadedIn8Bit != 0) != is8) return nullptr;
  const uint32_t first = t->map[0];
  if (first == 255 || first + 32 > t->count) return nullptr;
  for (int i = 1; i < 32; ++i)
    if (t->map[i] != first + static_cast<uint32_t>(i)) return nullptr;
  return ShadeTableGetFor(t, 0, is8);
}

// The image's frame for the view's zoom and its colour rows, or null when the
// image has no plain square frame there.
const ImageFrame* TextureFrame(Image* image, bool is8, const void** base) {
  if (!image) return nullptr;
  ImageSequence* seq = ImageGetSequence(image, g_Raster.zoom_shift, 0);
  if (!seq || seq->frameCount == 0 || !seq->frames) return nullptr;
  const ImageFrame* f = &seq->frames[0];
  const uint32_t s = f->level;
  if (s > 5 || f->encoding != kEncodingPlain || !f->pixels) return nullptr;
  const uint32_t side = 64u >> s;
  if (f->width != side || f->height != side || f->dataSize < side * side) return nullptr;
  *base = ColourBase(image, is8);
  return *base ? f : nullptr;
}

// Sets texture, mask, extent and row shift from the image's frame for the
// view's zoom; false when the image has no plain square frame there.
bool SetTexture(Image* image, bool is8) {
  const void* base;
  const ImageFrame* f = TextureFrame(image, is8, &base);
  if (!f) return false;
  const uint32_t s = f->level;
  const uint32_t side = 64u >> s;
  g_Raster.texture_image = image;
  g_Raster.texels = static_cast<const uint8_t*>(f->pixels);
  g_Raster.colour_base = base;
  g_Raster.coord_mask = (side - 1) << 16;
  g_Raster.coord_extent = 0x3FFFFFu >> s;
  g_Raster.row_shift = 10 + static_cast<int32_t>(s);
  g_Raster.texture_level = static_cast<int32_t>(s);
  return true;
}

uint32_t TextureLevel() { return static_cast<uint32_t>(g_Raster.texture_level); }

// Steps from the cache entry turned by relative orientation k, reduced by
// 1/2^reduce (0: not at all), and the shape's texture corners of table row.
void SetSteps(const Shape& sh, int k, int reduce, int row) {
  const RenderCacheEntry* e = g_Raster.entry;
  int32_t a, b;
  if (!sh.quad && !g_Raster.second_triangle)
    a = e->right_du, b = e->right_dv;
  else
    a = e->left_du, b = e->left_dv;
  int32_t su, sv;
  switch (k & 3) {
    case 0: su = a, sv = b; break;
    case 1: su = -b, sv = a; break;
    case 2: su = -a, sv = -b; break;
    default: su = b, sv = -a; break;
  }
  const int32_t s = static_cast<int32_t>(TextureLevel());
  su = (su * (1 << (g_Raster.zoom_shift + 6))) >> s;
  sv = (sv * (1 << (g_Raster.zoom_shift + 6))) >> s;
  if (reduce) su -= su >> reduce, sv -= sv >> reduce;
  g_Raster.step_u = su, g_Raster.step_v = sv;
  const int* quadIndex = sh.quad ? nullptr : (g_Raster.second_triangle ? kLeftOfQuad : kRightOfQuad);
  for (int i = 0; i < sh.count; ++i) {
    const int q = sh.quad ? i : quadIndex[i];
    sh.U[i] = kQuadCorners[row][q][0] >> s;
    sh.V[i] = kQuadCorners[row][q][1] >> s;
  }
}

bool AllEqual(const Shape& sh) {
  for (int i = 1; i < sh.count; ++i)
    if (sh.L[i] != sh.L[0]) return false;
  return true;
}

void RunTextured(const Shape& sh, bool flat) {
  const bool lit = !flat && (sh.quad || !AllEqual(sh));
  (lit ? sh.walkers->texLit : sh.walkers->tex)();
}

int CellOrientation() { return (g_Raster.cell->b1 >> 4) & 3; }

// The overlay's picture at this tick; null for a missing list or image (list
// 3 is never loaded), which draws nothing.
Image* OverlayPicture(const TileOverlay& o) {
  const int layer = TileOverlayLayerOf(o);
  int list = TileOverlayImageSet(o);
  int image = TileOverlayFrame(o);
  if (g_Raster.animate) {
    if (layer == 2) {
      list = 2, image += (g_Raster.tick % 5) * 18;
    } else if (layer == 0 && image >= 5 && image <= 12) {
      list = 7, image = image - 5 + (g_Raster.tick % 32) * 8;
    }
  }
  ImageList* images = g_TerrainImageLists.lists[list];
  return images ? ImageListGet(images, static_cast<uint32_t>(image)) : nullptr;
}

void DrawOverlay(const Shape& sh, const TileOverlay& o, bool flat, bool is8) {
  const int layer = TileOverlayLayerOf(o);
  if (!SetTexture(OverlayPicture(o), is8)) return;
  int32_t saved[4];
  for (int i = 0; i < sh.count; ++i) saved[i] = sh.L[i];
  if (o.shade != 0)
    for (int i = 0; i < sh.count; ++i) sh.L[i] = Cap(sh.L[i] + o.shade);
  int row = (g_Raster.rotation + o.b2) & 3;
  const bool inset = layer == 0 || layer == 2 || layer == 3;
  if (inset) row += 4;
  SetSteps(sh, (o.b2 - CellOrientation() + 4) & 3, inset ? 5 : 0, row);
  g_Raster.overlay_layer = true;
  RunTextured(sh, flat);
  g_Raster.overlay_layer = false;
  g_Raster.layer_drawn = true;
  for (int i = 0; i < sh.count; ++i) sh.L[i] = saved[i];
}

int32_t TerrainPicture(const MapCell* c, bool* water) {
  int t = (c->b0 << 2) | (c->b1 >> 6);
  if (t >= kTerrainTypeCount) t = 0;  // a damaged cell counts as type 0
  *water = TerrainTypeClass[t] == kTerrainWater;
  return TerrainTypePicture[t];
}

void DrawBase(const Shape& sh, bool flat, bool is8) {
  bool water;
  const int32_t picture = TerrainPicture(g_Raster.cell, &water);
  if (!g_Raster.textured) {
    if (!g_Raster.untextured_fill || !g_Raster.ramp_row) return;
    const bool ramp = !flat && (sh.quad || !AllEqual(sh));
    (ramp ? sh.walkers->ramp : sh.walkers->flat)();
    return;
  }
  ImageList* images;
  int32_t image = picture;
  if (water) {
    images = g_TerrainImageLists.lists[kTerrainImagesOcean];
    image += g_TerrainImageLists.waterImageOffset;
    if (g_Raster.animate) image += (g_Raster.tick % 16) * 4;
  } else {
    images = g_SharedImages[0].images;
  }
  Image* texture = images && image >= 0 ? ImageListGet(images, static_cast<uint32_t>(image)) : nullptr;
  if (!SetTexture(texture, is8)) return;
  const bool overlays = (g_Raster.cell->b6 & kCellHasOverlays) != 0;
  const int row = ((g_Raster.rotation + CellOrientation()) & 3) + (overlays ? 4 : 0);
  SetSteps(sh, 0, overlays ? 4 : 0, row);
  RunTextured(sh, flat);
}

void DrawLayers(const Shape& sh, bool flat, bool is8) {
  for (const TileOverlay* o = g_CellOverlays ? g_CellOverlays[g_Raster.tile_index] : nullptr; o; o = o->next)
    if (!g_Raster.hidden[TileOverlayLayerOf(*o)]) DrawOverlay(sh, *o, flat, is8);
  DrawBase(sh, flat, is8);
}

struct Corners {
  int32_t x[4], y[4];
  int32_t light[4];
  int32_t l0;
};

// The corners (top, right, bottom, left) in bitmap pixels of the tile whose
// top vertex is v.
void CornerPoints(const ScreenVertex* v, int32_t x[4], int32_t y[4]) {
  const RasterState& st = g_Raster;
  const int32_t offs[4] = {0, 1, st.bottom_offset, st.left_offset};
  for (int k = 0; k < 4; ++k) {
    x[k] = st.origin_x + (v[offs[k]].x >> st.zoom_shift);
    y[k] = st.origin_y + (v[offs[k]].y >> st.zoom_shift);
  }
}

// The construction tools' highlight of the tile, added to its light.
int32_t TileHighlight(int32_t index) {
  return g_RasterHighlight && *g_RasterHighlight ? static_cast<int8_t>((*g_RasterHighlight)[index]) : 0;
}

// The light of corner k (0 top, 1 right, 2 bottom, 3 left) of the tile whose
// first map corner is lights.
int32_t CornerLight(const VertexHeight* lights, int k, int32_t highlight) {
  const int32_t vw = g_VertexGridWidth;
  const int32_t mapCorner[4] = {0, 1, vw + 1, vw};
  return Cap(lights[mapCorner[g_Raster.corner[k]]].shade + highlight);
}

// The one light of a flat tile: its corners' mean, or its own shade where
// the light is smooth or the cell is shaded uniformly.
int32_t FlatLight(const MapCell* cell, const VertexHeight* lights, int32_t highlight) {
  const int32_t vw = g_VertexGridWidth;
  int32_t l0;
  if (!g_Raster.smooth_shading && !(cell->b6 & kCellUniformShade))
    l0 = (lights[0].shade + lights[1].shade + lights[vw + 1].shade + lights[vw].shade) >> 2;
  else
    l0 = cell->shade;
  return Cap(l0 + highlight);
}

// The tile's row of the flat colour table; rows past the table are not read.
size_t FlatColourRow(const MapCell* cell) {
  bool water;
  const int32_t picture = TerrainPicture(cell, &water);
  return static_cast<size_t>(picture < 0 || picture >= kFlatColourRows ? 0 : picture);
}

bool PrepareTile(Corners* c, bool flat) {
  RasterState& st = g_Raster;
  CornerPoints(st.vertices, c->x, c->y);
  if (MeasureMode) {
    DrawBoundsGrow(std::min(c->x[3], c->x[0]), std::min(std::min(c->y[0], c->y[1]), c->y[3]),
                   std::max(c->x[1], c->x[0]), std::max(std::max(c->y[2], c->y[1]), c->y[3]));
    return false;
  }
  const int32_t highlight = TileHighlight(st.tile_index);
  for (int k = 0; k < 4; ++k) c->light[k] = CornerLight(st.lights, k, highlight);
  c->l0 = FlatLight(st.cell, st.lights, highlight);
  if (flat)
    for (int k = 0; k < 4; ++k) c->light[k] = c->l0;
  st.ramp_row = nullptr;
  const bool is8 = (st.target->flags & kBitmap8Bit) != 0;
  if ((st.ramp_colours || st.grid_from_ramp) && FlatColourTable && (FlatColourTableIn8Bit != 0) == is8) {
    const size_t bytes = is8 ? 1 : 2;
    st.ramp_row = static_cast<const uint8_t*>(FlatColourTable) + FlatColourRow(st.cell) * kFlatColoursPerRow * bytes;
  }
  return true;
}

uint32_t RampColour(int32_t level) {
  const bool is8 = (g_Raster.target->flags & kBitmap8Bit) != 0;
  return is8 ? static_cast<const uint8_t*>(g_Raster.ramp_row)[level]
             : static_cast<const uint16_t*>(g_Raster.ramp_row)[level];
}

// The plain lines of the tile (grid and cell marks), drawn as DrawLine draws
// them (the same points, in 16.16 steps) with the clip of the paint, cut to
// the bitmap, worked out once per tile: far out a paint draws two lines of a
// few pixels for each of some 180,000 tiles.
struct TileLines {
  Bitmap* b;
  int64_t x0, y0, x1, y1;
  bool fast;  // false: DrawLine itself, where the draw bounds clip too

  TileLines() : b(g_Raster.target) {
    const RasterState& st = g_Raster;
    fast = !AnimationPass && !ClipMode && b && b->pixels && b->width > 0 && b->height > 0;
    x0 = std::max(0, st.clip_x0), y0 = std::max(0, st.clip_y0);
    x1 = std::min<int64_t>(static_cast<int64_t>(b ? b->width : 0) - 1, st.clip_x1);
    y1 = std::min<int64_t>(static_cast<int64_t>(b ? b->height : 0) - 1, st.clip_y1);
  }
  static bool Coordinate(int v) { return v >= -32768 && v <= 32767; }
  // d x 65536 / n rounded toward 0, as the line steps (0 for a point): the
  // long side steps a whole pixel, the short one divides in 32 bits (|d|
  // stays below 65536 between coordinates of 16 bits).
  static int64_t Step(int d, int n) {
    if (n < 1 || d == 0) return 0;
    if (d == n) return 65536;
    if (d == -n) return -65536;
    const uint32_t q = (static_cast<uint32_t>(std::abs(d)) << 16) / static_cast<uint32_t>(n);
    return d < 0 ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
  }
  bool Inside(int64_t x, int64_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

  template <class P>
  void Plot(int xa, int ya, int xb, int yb, P colour) const {
    bool test = false;
    if (!Inside(xa, ya) || !Inside(xb, yb)) {
      if ((xa < x0 && xb < x0) || (xa > x1 && xb > x1) || (ya < y0 && yb < y0) || (ya > y1 && yb > y1)) return;
      test = true;
    }
    const int dx = xb - xa, dy = yb - ya;
    const int n = std::max(std::abs(dx), std::abs(dy));
    const int64_t sx = Step(dx, n), sy = Step(dy, n);
    int64_t px = static_cast<int64_t>(xa) * 65536, py = static_cast<int64_t>(ya) * 65536;
    P* const pixels = static_cast<P*>(b->pixels);
    const size_t pitch = b->width;
    for (int i = 0; i <= n; ++i, px += sx, py += sy) {
      const int64_t x = px >> 16, y = py >> 16;
      if (!test || Inside(x, y)) pixels[static_cast<size_t>(y) * pitch + x] = colour;
    }
  }

  void Line(int xa, int ya, int xb, int yb, uint32_t colour) const {
    const RasterState& st = g_Raster;
    if (!fast) {
      DrawLine(b, xa, ya, xb, yb, colour, 1, st.clip_x0, st.clip_y0, st.clip_x1 - st.clip_x0 + 1,
               st.clip_y1 - st.clip_y0 + 1, 0);
      return;
    }
    if (!Coordinate(xa) || !Coordinate(ya) || !Coordinate(xb) || !Coordinate(yb) || x1 < x0 || y1 < y0) return;
    if (BitmapIs8Bit(b))
      Plot<uint8_t>(xa, ya, xb, yb, static_cast<uint8_t>(colour));
    else
      Plot<uint16_t>(xa, ya, xb, yb, static_cast<uint16_t>(colour));
  }
};

// What a far paint works out once for its grid-only tiles (see
// RasterTileFarGrid).
struct FarGrid {
  bool on;
  TileLines lines;
  const uint8_t* ramps;  // the flat colour table, rows of 32 pixels
  bool is8;
  int32_t x0, y0, x1, y1;  // the clip cut to the bitmap
  // Per overlay record (its frame and image set byte and its layer byte)
  // what it means to the tile within this paint: 0 not known yet, 1 it
  // draws, 2 it draws nothing (hidden, or no texture at this zoom), 3 a
  // hidden terrain overlay, after which the list holds only terrain. A paint
  // asks about the same few records some hundred thousand times.
  uint8_t overlay_kinds[256 * 256];

  uint8_t OverlayKind(const TileOverlay& o) {
    uint8_t& kind = overlay_kinds[o.b0 << 8 | o.b1];
    if (!kind) {
      const int layer = TileOverlayLayerOf(o);
      const void* base;
      if (g_Raster.hidden[layer])
        kind = layer == kOverlayTerrain ? 3 : 2;
      else
        kind = TextureFrame(OverlayPicture(o), is8, &base) ? 1 : 2;
    }
    return kind;
  }

  // A line wholly inside the clip, point for point as TileLines::Plot draws
  // it (lines of up to three points need no steps).
  template <class P>
  static void Inside(P* pixels, size_t pitch, int xa, int ya, int xb, int yb, P colour) {
    pixels[static_cast<size_t>(ya) * pitch + xa] = colour;
    const int dx = xb - xa, dy = yb - ya;
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return;
    if (n <= 2) {
      // Steps of d x 65536 / n exactly: the last point is the far end, the
      // middle one the ends' mean rounded down.
      if (n == 2) pixels[static_cast<size_t>((ya + yb) >> 1) * pitch + ((xa + xb) >> 1)] = colour;
      pixels[static_cast<size_t>(yb) * pitch + xb] = colour;
      return;
    }
    // Longer lines step as the plot does, truncated steps and all (their last
    // point may fall short of the far end); inside the bitmap the 16.16
    // points stay within 32 bits.
    const int32_t sx = static_cast<int32_t>(TileLines::Step(dx, n)), sy = static_cast<int32_t>(TileLines::Step(dy, n));
    int32_t px = xa * 65536, py = ya * 65536;
    for (int i = 1; i <= n; ++i) {
      px += sx, py += sy;
      pixels[static_cast<size_t>(py >> 16) * pitch + (px >> 16)] = colour;
    }
  }

  // Whether every corner the tile's lines reach lies inside the clip.
  bool AllInside(const int32_t x[4], const int32_t y[4], bool diagonal) const {
    const uint32_t w = static_cast<uint32_t>(x1 - x0), h = static_cast<uint32_t>(y1 - y0);
    auto in = [&](int k) {
      return static_cast<uint32_t>(x[k] - x0) <= w && static_cast<uint32_t>(y[k] - y0) <= h;
    };
    return in(0) && in(1) && in(3) && (!diagonal || in(2));
  }

  // The tile's two or three lines from its top corner (x[0], y[0]): to the
  // right corner, from the left one and, with diagonal, to the bottom one.
  // Where every corner lies inside the clip (inside) each line is drawn
  // here, else by TileLines.
  template <class P>
  void Lines(const int32_t x[4], const int32_t y[4], bool diagonal, bool inside, P colour) const {
    if (inside) {
      P* const pixels = static_cast<P*>(lines.b->pixels);
      const size_t pitch = lines.b->width;
      Inside(pixels, pitch, x[0], y[0], x[1], y[1], colour);
      Inside(pixels, pitch, x[3], y[3], x[0], y[0], colour);
      if (diagonal) Inside(pixels, pitch, x[0], y[0], x[2], y[2], colour);
      return;
    }
    lines.Line(x[0], y[0], x[1], y[1], colour);
    lines.Line(x[3], y[3], x[0], y[0], colour);
    if (diagonal) lines.Line(x[0], y[0], x[2], y[2], colour);
  }
};
FarGrid g_FarGrid;

void Finish(const Corners& c, bool triangles) {
  const RasterState& st = g_Raster;
  const bool marks = st.cell_marks && (st.cell->b1 & 0x08);
  if (!marks && !st.grid) return;
  const TileLines lines;
  if (marks)
    for (int i = 0; i < 2; ++i) lines.Line(c.x[i], c.y[i], c.x[i + 2], c.y[i + 2], Rgb5ToPixel(18, 1, 1));
  if (!st.grid) return;
  uint32_t colour = Rgb5ToPixel(8, 31, 8);
  if (st.grid_from_ramp) {
    if (!st.ramp_row) return;
    colour = RampColour(c.light[0]);
  }
  lines.Line(c.x[0], c.y[0], c.x[1], c.y[1], colour);
  lines.Line(c.x[3], c.y[3], c.x[0], c.y[0], colour);
  if (triangles && st.grid_diagonal) lines.Line(c.x[0], c.y[0], c.x[2], c.y[2], colour);
}

// Whether the fill of the tile would draw nothing: far out the base terrain
// is not filled, and a tile without overlays shows only its grid lines.
bool NothingToFill() {
  const RasterState& st = g_Raster;
  return !st.textured && (!st.untextured_fill || !st.ramp_row) && !(g_CellOverlays && g_CellOverlays[st.tile_index]);
}

}  // namespace

void RasterTileTriangles(bool flat) {
  RasterState& st = g_Raster;
  Corners c;
  if (!PrepareTile(&c, flat)) return;
  if (NothingToFill()) return Finish(c, true);
  const bool is8 = (st.target->flags & kBitmap8Bit) != 0;
  const WalkerSet* walkers = is8 ? &kTri8 : &kTri16;
  Shape sh = {false, kRightOfQuad, 3, st.L, st.U, st.V, walkers};
  for (int i = 0; i < 3; ++i) {
    const int k = kRightOfQuad[i];
    st.X[i] = c.x[k], st.Y[i] = c.y[k], st.L[i] = c.light[k];
  }
  st.layer_drawn = false;
  st.second_triangle = false;
  DrawLayers(sh, flat, is8);
  st.second_triangle = true;
  for (int i = 0; i < 3; ++i) {
    const int k = kLeftOfQuad[i];
    st.X[i] = c.x[k], st.Y[i] = c.y[k], st.L[i] = c.light[k];
  }
  st.layer_drawn = false;
  DrawLayers(sh, flat, is8);
  st.second_triangle = false;
  Finish(c, true);
}

void RasterTileQuad(bool flat, bool drawnBefore) {
  RasterState& st = g_Raster;
  Corners c;
  if (!PrepareTile(&c, flat)) return;
  if (NothingToFill()) return Finish(c, false);
  const bool is8 = (st.target->flags & kBitmap8Bit) != 0;
  Shape sh = {true, nullptr, 4, st.qL, st.qU, st.qV, is8 ? &kQuad8 : &kQuad16};
  for (int k = 0; k < 4; ++k) st.qX[k] = c.x[k], st.qY[k] = c.y[k], st.qL[k] = c.light[k];
  st.layer_drawn = drawnBefore;
  st.second_triangle = false;
  DrawLayers(sh, flat, is8);
  Finish(c, false);
}

bool g_RasterFarDirect = true;

void RasterFarGridBegin() {
  const RasterState& st = g_Raster;
  FarGrid& f = g_FarGrid;
  f.on = false;
  Bitmap* b = st.target;
  if (!g_RasterFarDirect || !b || !st.grid || !st.grid_from_ramp || st.textured || st.untextured_fill ||
      st.cell_marks || MeasureMode || !FlatColourTable)
    return;
  const bool is8 = BitmapIs8Bit(b);
  if ((FlatColourTableIn8Bit != 0) != is8) return;
  f.lines = TileLines();
  // Points past 16 bits are not drawn at all: the clip must keep within them.
  if (!f.lines.fast || f.lines.x1 < f.lines.x0 || f.lines.y1 < f.lines.y0 || f.lines.x1 > 32767 ||
      f.lines.y1 > 32767)
    return;
  f.x0 = static_cast<int32_t>(f.lines.x0), f.y0 = static_cast<int32_t>(f.lines.y0);
  f.x1 = static_cast<int32_t>(f.lines.x1), f.y1 = static_cast<int32_t>(f.lines.y1);
  f.ramps = static_cast<const uint8_t*>(FlatColourTable);
  f.is8 = is8;
  std::memset(f.overlay_kinds, 0, sizeof f.overlay_kinds);
  f.on = true;
}

bool RasterFarGridOn() { return g_FarGrid.on; }

namespace {
// The tile's corners and the colour of its lines, as the general fill works
// them out, handed to draw; false where a drawn overlay needs the general
// fill.
template <class Draw>
bool FarGridTile(const RasterTile& t, bool triangles, bool flat, Draw draw) {
  FarGrid& f = g_FarGrid;
  if (!f.on) return false;
  // A drawn overlay needs the general fill; the base terrain is not filled.
  // The list runs by descending layer: once at a hidden terrain layer the
  // rest is terrain too.
  for (const TileOverlay* o = g_CellOverlays ? g_CellOverlays[t.index] : nullptr; o; o = o->next) {
    const uint8_t kind = f.OverlayKind(*o);
    if (kind == 1) return false;
    if (kind == 3) break;
  }
  int32_t x[4], y[4];
  CornerPoints(t.vertices, x, y);
  // The colour of the first corner's light, as the general fill works it out.
  const int32_t highlight = TileHighlight(t.index);
  const int32_t light = flat ? FlatLight(t.cell, t.lights, highlight) : CornerLight(t.lights, 0, highlight);
  const size_t entry = FlatColourRow(t.cell) * kFlatColoursPerRow + static_cast<size_t>(light);
  const uint32_t colour = f.is8 ? f.ramps[entry] : reinterpret_cast<const uint16_t*>(f.ramps)[entry];
  const bool diagonal = triangles && g_Raster.grid_diagonal;
  return draw(x, y, diagonal, f.AllInside(x, y, diagonal), colour);
}

void DrawFarLines(const int32_t x[4], const int32_t y[4], bool diagonal, bool inside, uint32_t colour) {
  if (g_FarGrid.is8)
    g_FarGrid.Lines(x, y, diagonal, inside, static_cast<uint8_t>(colour));
  else
    g_FarGrid.Lines(x, y, diagonal, inside, static_cast<uint16_t>(colour));
}
}  // namespace

bool RasterTileFarGrid(bool triangles, bool flat) {
  const RasterState& st = g_Raster;
  const RasterTile t = {st.tile_index, st.cell, st.vertices, st.lights};
  return FarGridTile(t, triangles, flat,
                     [](const int32_t x[4], const int32_t y[4], bool diagonal, bool inside, uint32_t colour) {
                       DrawFarLines(x, y, diagonal, inside, colour);
                       return true;
                     });
}

bool RasterFarGridRecord(const RasterTile& t, bool triangles, bool flat, FarGridLines* out) {
  return FarGridTile(t, triangles, flat,
                     [out](const int32_t x[4], const int32_t y[4], bool diagonal, bool inside, uint32_t colour) {
                       // Kept only where the corners are the projection's
                       // diamond in 16 bits (the right and left corners a
                       // half width either side of the top one, the bottom
                       // one below it); else the tile goes the general way.
                       const int32_t half = 64 >> g_Raster.zoom_shift;
                       auto fits = [](int32_t v) { return v >= -32768 && v <= 32767; };
                       if (x[1] != x[0] + half || x[3] != x[0] - half || x[2] != x[0] || !fits(x[1]) || !fits(x[3]))
                         return false;
                       for (int k = 0; k < 4; ++k)
                         if (!fits(y[k])) return false;
                       out->top_x = static_cast<int16_t>(x[0]);
                       for (int k = 0; k < 4; ++k) out->y[k] = static_cast<int16_t>(y[k]);
                       out->colour = static_cast<uint16_t>(colour);
                       out->flags = static_cast<uint8_t>((diagonal ? kFarGridDiagonal : 0) | (inside ? kFarGridInside : 0));
                       return true;
                     });
}

void RasterFarGridDraw(const FarGridLines& l) {
  const int32_t half = 64 >> g_Raster.zoom_shift;
  const int32_t x[4] = {l.top_x, l.top_x + half, l.top_x, l.top_x - half};
  const int32_t y[4] = {l.y[0], l.y[1], l.y[2], l.y[3]};
  DrawFarLines(x, y, (l.flags & kFarGridDiagonal) != 0, (l.flags & kFarGridInside) != 0, l.colour);
}
