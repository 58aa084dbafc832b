/*
 * Paints the small maps in layers: terrain as shaded noise, then track, rivers or borders as
 * blocks, then city dots and the view frame, or the route map. PaintMapControl runs the layers for
 * one control. The terrain, feature and city painters share 16.16 scales in pixels per tile and
 * write only inside the area PaintArea allows. The Into variants take any bitmap, which lets
 * PaintOverviewPreview render offscreen. MiniMapsInvalidateTiles goes the other way, from changed
 * tiles to dirty screen rectangles.
 */
#include "render/overview/overview_map.h"

#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "platform/core/pixel_convert.h"
#include "render/render_cache.h"
#include "render/route_map/route_map.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/game_view.h"
#include "ui/controls/mini_map.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace {

// Its low five bits are 7, so the noise column moves 7 places with each pixel and, 7 being odd,
// passes all 32 before it repeats.
constexpr int32_t kSeedStep = 5719271;
constexpr int32_t kNoiseClasses = kNoiseTiles;

// The rectangle a painter may write: the draw bounds, the control and the
// target; false when nothing is left.
bool PaintArea(const Bitmap* target, int32_t left, int32_t top, int32_t right, int32_t bottom, DrawRect* r) {
  // The edges are inclusive, so a target of width 0 gives x1 = -1 and the answer false; r is then
  // not to be used.
  if (!target || !target->pixels) return false;
  r->x0 = DrawBounds.x0 > left ? DrawBounds.x0 : left;
  r->y0 = DrawBounds.y0 > top ? DrawBounds.y0 : top;
  r->x1 = DrawBounds.x1 < right ? DrawBounds.x1 : right;
  r->y1 = DrawBounds.y1 < bottom ? DrawBounds.y1 : bottom;
  if (r->x0 < 0) r->x0 = 0;
  if (r->y0 < 0) r->y0 = 0;
  if (r->x1 > static_cast<int32_t>(target->width) - 1) r->x1 = static_cast<int32_t>(target->width) - 1;
  if (r->y1 > static_cast<int32_t>(target->height) - 1) r->y1 = static_cast<int32_t>(target->height) - 1;
  return r->x0 <= r->x1 && r->y0 <= r->y1;
}

// Tiles per pixel in 16.16, from pixels per tile (positive).
int64_t InverseStep(int32_t scale) { return static_cast<int64_t>(4294967296.0 / static_cast<double>(scale)); }

// Floor of a 16.16 position: positions left of the map stay negative.
int32_t TileOf(int64_t position) { return static_cast<int32_t>(position >> 16); }

int32_t RowSeed(int32_t row, int32_t x0) {
  // m is kept at 1 or more, so the remainder never divides by zero. From row 713 on it is 1 and
  // each row starts at 2173; row 1 starts at 5719271 % 712 + 2173 = 2660.
  const int32_t m = row < 713 ? 713 - row : 1;
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(row) * static_cast<uint32_t>(kSeedStep));
  const int32_t start = product % m + 2173;
  // Moves on to column x0 as x0 single steps would, so a partial repaint meets the same noise as a
  // full one. Unsigned arithmetic lets the overflow wrap.
  return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(x0) * static_cast<uint32_t>(kSeedStep));
}

// Noise row of a tile: its terrain class and the light of its first vertex.
template <class Pixel>
const Pixel* NoiseRow(const Pixel* noise, int32_t tx, int32_t ty) {
  // The tile has to be on the map. An unknown class falls back to 0 and light stops at 31, which
  // keeps the row inside the table: class 2 with light 5 starts at (2 * 32 + 5) * 32 = 2208.
  int cls = TerrainClassOfType(MapCellTerrain(*MapCellAt(tx, ty)));
  if (cls < 0 || cls >= kNoiseClasses) cls = 0;
  int light = g_VertexHeights[MapVertexIndex(tx, ty)].shade;
  if (light > 31) light = 31;
  return noise + (cls * 32 + light) * 32;
}

template <class Pixel>
void PaintTerrain(Bitmap* target, const DrawRect& r, int32_t left, int32_t top, int32_t originX, int32_t originY,
                  int64_t stepX, int64_t stepY, const Pixel* noise, Pixel outside) {
  Pixel* pixels = static_cast<Pixel*>(target->pixels);
  const int32_t w = g_MapWidth, h = g_MapHeight;
  const int64_t startX = static_cast<int64_t>(originX) * 65536 + (r.x0 - left) * stepX;
  int64_t posY = static_cast<int64_t>(originY) * 65536 + (r.y0 - top) * stepY;
  const int32_t lastX = TileOf(startX + (r.x1 - r.x0) * stepX);
  const int32_t lastY = TileOf(posY + (r.y1 - r.y0) * stepY);
  // Positions only grow along a row and down the rows, so testing the first and the last tile of
  // each axis tells whether a pixel can fall off the map; when none can, the second loop runs
  // without bounds tests.
  const bool test = !g_MapCells || !noise || TileOf(startX) < 0 || TileOf(posY) < 0 || lastX >= w || lastY >= h;
  for (int32_t row = r.y0; row <= r.y1; ++row, posY += stepY) {
    Pixel* out = pixels + static_cast<size_t>(row) * target->width + r.x0;
    int32_t seed = RowSeed(row, r.x0);
    const int32_t ty = TileOf(posY);
    int64_t posX = startX;
    if (test) {
      const bool rowOn = noise && g_MapCells && ty >= 0 && ty < h;
      for (int32_t c = r.x0; c <= r.x1; ++c, posX += stepX, ++out) {
        const int32_t tx = TileOf(posX);
        *out = rowOn && tx >= 0 && tx < w ? NoiseRow(noise, tx, ty)[seed & 31] : outside;
        seed = static_cast<int32_t>(static_cast<uint32_t>(seed) + kSeedStep);
      }
      continue;
    }
    // Whole tiles at a time: the cell and its noise row change only when the
    // tile does.
    int32_t tx = TileOf(posX);
    const Pixel* line = NoiseRow(noise, tx, ty);
    for (int32_t c = r.x0; c <= r.x1; ++c, posX += stepX, ++out) {
      const int32_t t = TileOf(posX);
      if (t != tx) {
        tx = t;
        line = NoiseRow(noise, tx, ty);
      }
      *out = line[seed & 31];
      seed = static_cast<int32_t>(static_cast<uint32_t>(seed) + kSeedStep);
    }
  }
}

struct FeatureColours {
  uint32_t ownTrack, otherTrack, ownFlagged, otherFlagged, river, groundFlag, border;
};

FeatureColours MakeFeatureColours() {
  FeatureColours c;
  c.ownTrack = Rgb5ToPixel(0, 0, 0);
  c.otherTrack = Rgb5ToPixel(31, 0, 0);
  c.ownFlagged = Rgb5ToPixel(16, 0, 0);
  c.otherFlagged = Rgb5ToPixel(31, 16, 16);
  c.river = g_UiColours.slate;
  c.groundFlag = g_UiColours.darkGrey;
  c.border = g_UiColours.sage;
  return c;
}

bool HasTerritoryBorder(int32_t x, int32_t y) {
  if (!g_CellOverlays) return false;
  for (const TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
    if (TileOverlayLayerOf(*o) == kOverlayTerritory) return true;
  return false;
}

// The feature colour of a tile; false when it shows none.
bool FeatureColour(int32_t x, int32_t y, int territoryMode, bool highlight, const FeatureColours& colours,
                   uint32_t* out) {
  const MapCell& cell = *MapCellAt(x, y);
  // Track comes before all else. A piece that is no longer live falls through, so the tile can
  // still show its river or border.
  if (cell.track_piece) {
    if (const TrackPiece* piece = LiveTrackPiece(cell.track_piece)) {
      if (highlight && (piece->flags & kTrackPassed)) {
        *out = colours.otherFlagged;
        return true;
      }
      const bool own = static_cast<int32_t>(piece->owner) == g_CurrentCompanyId;
      const bool electric = (piece->flags & kTrackElectrified) != 0;
      *out = own ? (electric ? colours.ownFlagged : colours.ownTrack) : (electric ? colours.otherFlagged : colours.otherTrack);
      return true;
    }
  }
  // In territory mode rivers and ground flags are not drawn, so a tile without a border ends here.
  if (territoryMode) {
    if (!HasTerritoryBorder(x, y)) return false;
    *out = colours.border;
    return true;
  }
  if (cell.b1 & kCellRiver) {
    *out = colours.river;
    return true;
  }
  if (cell.b3 & kCellGroundFlag) {
    *out = colours.groundFlag;
    return true;
  }
  return false;
}

// Does no clipping: x and y have to lie inside the target, which both callers make sure of.
void PutPixel(Bitmap* target, int32_t x, int32_t y, uint32_t colour) {
  if (BitmapIs8Bit(target))
    static_cast<uint8_t*>(target->pixels)[static_cast<size_t>(y) * target->width + x] = static_cast<uint8_t>(colour);
  else
    static_cast<uint16_t*>(target->pixels)[static_cast<size_t>(y) * target->width + x] = static_cast<uint16_t>(colour);
}

void FillBlock(Bitmap* target, const DrawRect& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  if (x0 < r.x0) x0 = r.x0;
  if (y0 < r.y0) y0 = r.y0;
  if (x1 > r.x1) x1 = r.x1;
  if (y1 > r.y1) y1 = r.y1;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) PutPixel(target, x, y, colour);
}

MiniMap* FindMiniMap(int32_t id) {
  Control* c = UiFindControl(id);
  return c && c->type == kControlMiniMap ? static_cast<MiniMap*>(c) : nullptr;
}

// The painters' arguments of a mini map: its screen rectangle, origin cut to
// whole tiles and scale.
struct MapPlacement {
  int32_t left, top, right, bottom, originX, originY, scaleX, scaleY;
};

MapPlacement PlacementOf(const MiniMap* m) {
  MapPlacement p;
  p.left = ControlScreenX(m);
  p.top = ControlScreenY(m);
  p.right = p.left + m->w - 1;
  p.bottom = p.top + m->h - 1;
  p.originX = static_cast<int32_t>(m->originX);
  p.originY = static_cast<int32_t>(m->originY);
  p.scaleX = m->pixelsPerCellX;
  p.scaleY = m->pixelsPerCellY;
  return p;
}

}  // namespace

void MapPaintTerrainScaledInto(Bitmap* target, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t originX, int32_t originY, int32_t scaleX, int32_t scaleY) {
  if (scaleX <= 0 || scaleY <= 0) return;
  DrawRect r;
  if (!PaintArea(target, left, top, right, bottom, &r)) return;
  // Scales are pixels per tile in 16.16, so 131072 is two pixels per tile and gives a step of
  // 32768, half a tile. The test for zero above has to come before this division.
  const int64_t stepX = InverseStep(scaleX), stepY = InverseStep(scaleY);
  const bool eight = BitmapIs8Bit(target);
  // Noise of the other depth (a change of mode not yet rebuilt) is not read.
  const bool noiseFits = NoiseTiles && (FlatColourTableIn8Bit != 0) == eight;
  if (eight)
    PaintTerrain<uint8_t>(target, r, left, top, originX, originY, stepX, stepY,
                          noiseFits ? static_cast<const uint8_t*>(NoiseTiles) : nullptr, FillColourIndex);
  else
    PaintTerrain<uint16_t>(target, r, left, top, originX, originY, stepX, stepY,
                           noiseFits ? static_cast<const uint16_t*>(NoiseTiles) : nullptr, 0);
}

void DrawOverviewFeaturesInto(Bitmap* target, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t originX, int32_t originY, int32_t scaleX, int32_t scaleY, int territoryMode) {
  if (scaleX <= 0 || scaleY <= 0 || !g_MapCells) return;
  DrawRect r;
  if (!PaintArea(target, left, top, right, bottom, &r)) return;
  // Block size less one, rounded up to whole pixels: a scale of 3.0 (196608) gives 2 and so three
  // pixels, 1.5 gives two pixels, and anything up to 1.0 gives one.
  const int32_t bw = (scaleX - 1) >> 16, bh = (scaleY - 1) >> 16;
  const int64_t stepX = InverseStep(scaleX), stepY = InverseStep(scaleY);
  const int32_t a = originX + TileOf((r.x0 - left) * stepX);
  const int32_t b = originX + TileOf((r.x1 - bw - left) * stepX);
  const int32_t c = originY + TileOf((r.y0 - top) * stepY);
  const int32_t d = originY + TileOf((r.y1 - bh - top) * stepY);
  // Widened by two tiles for blocks that reach in from outside, then held to 1 through size - 2,
  // so the outermost row and column on each side show no features.
  const int32_t tx0 = a - 2 > 1 ? a - 2 : 1, tx1 = b + 2 < g_MapWidth - 2 ? b + 2 : g_MapWidth - 2;
  const int32_t ty0 = c - 2 > 1 ? c - 2 : 1, ty1 = d + 2 < g_MapHeight - 2 ? d + 2 : g_MapHeight - 2;
  if (tx0 > tx1 || ty0 > ty1) return;
  // Products are 64-bit because a tile number times a 16.16 scale can pass 32 bits. With left 0,
  // originX 10 and a scale of 3.0 the base is 1 - 30 = -29, so tile 12 covers pixels 7 to 9.
  const int64_t baseX = left + bw / 2 - static_cast<int64_t>(originX) * scaleX / 65536;
  const int64_t baseY = top + bh / 2 - static_cast<int64_t>(originY) * scaleY / 65536;
  const FeatureColours colours = MakeFeatureColours();
  const bool highlight = FileHeaderBlock()[kHeaderHighlightPassedTrack] != 0;
  for (int32_t ty = ty0; ty <= ty1; ++ty) {
    const int32_t py = static_cast<int32_t>(baseY + ((static_cast<int64_t>(ty) * scaleY) >> 16));
    if (py > r.y1 || py + bh < r.y0) continue;
    // The cell pointer and the overlay index advance together with tx, as both arrays share one
    // layout with the tiles of a row side by side.
    const MapCell* cell = MapCellAt(tx0, ty);
    TileOverlay* const* overlays = g_CellOverlays ? g_CellOverlays + (cell - g_MapCells) : nullptr;
    for (int32_t tx = tx0; tx <= tx1; ++tx, ++cell) {
      // Most tiles show nothing: rejected on the cell's own bytes.
      if (!cell->track_piece) {
        // May turn away only tiles for which FeatureColour would answer false; a new feature there
        // needs its test here as well. In territory mode an overlay of another layer passes here
        // and is sorted out there.
        if (territoryMode ? !overlays || !overlays[tx - tx0] : !(cell->b1 & kCellRiver) && !(cell->b3 & kCellGroundFlag))
          continue;
      }
      uint32_t colour;
      if (!FeatureColour(tx, ty, territoryMode, highlight, colours, &colour)) continue;
      const int32_t px = static_cast<int32_t>(baseX + ((static_cast<int64_t>(tx) * scaleX) >> 16));
      FillBlock(target, r, px, py, px + bw, py + bh, colour);
    }
  }
}

void MapPaintTerrainScaled(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX,
                           int32_t originY, int32_t scaleX, int32_t scaleY) {
  MapPaintTerrainScaledInto(&ScreenBitmap, left, top, right, bottom, originX, originY, scaleX, scaleY);
}

void DrawOverviewFeatures(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX,
                          int32_t originY, int32_t scaleX, int32_t scaleY, int territoryMode) {
  DrawOverviewFeaturesInto(&ScreenBitmap, left, top, right, bottom, originX, originY, scaleX, scaleY,
                           territoryMode);
}

void DrawOverviewCityDots(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX,
                          int32_t originY, int32_t scaleX, int32_t scaleY) {
  if (scaleX <= 0 || scaleY <= 0 || !g_MapCells) return;
  DrawRect r;
  if (!PaintArea(&ScreenBitmap, left, top, right, bottom, &r)) return;
  const uint32_t colour = Rgb5ToPixel(26, 26, 26);
  ForEachInPoolOrder(g_CityPool, [&](uint32_t id) {
    const City* city = GetCity(id);
    if (city->kind != 0) return;
    const MapCell* cell = MapCellOnMap(city->x, city->y);
    if (!cell || TerrainClassOfType(MapCellTerrain(*cell)) == kTerrainWater) return;
    // The shift rounds down: at half a pixel per tile a city one tile left of the origin lands at
    // left - 1, where truncation would put it on the edge.
    const int32_t cx = left + static_cast<int32_t>((static_cast<int64_t>(city->x - originX) * scaleX) >> 16);
    const int32_t cy = top + static_cast<int32_t>((static_cast<int64_t>(city->y - originY) * scaleY) >> 16);
    // One pixel of slack, since an arm of the plus can reach in while its centre lies outside;
    // each pixel is then tested on its own.
    if (cx < r.x0 - 1 || cx > r.x1 + 1 || cy < r.y0 - 1 || cy > r.y1 + 1) return;
    static const int kPlus[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& p : kPlus) {
      const int32_t x = cx + p[0], y = cy + p[1];
      if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) PutPixel(&ScreenBitmap, x, y, colour);
    }
  });
}

void DrawOverviewViewFrame(int32_t controlId) {
  if (!FindGameView()) return;
  MiniMap* map = FindMiniMap(controlId);
  const int32_t* view = FindGameViewData();
  if (!map || !view) return;
  int32_t c[8];
  MiniMapViewRect(map, c);
  const int32_t p1x = c[0], p1y = c[1], p2x = c[2], p2y = c[3], p3x = c[4], p3y = c[5], p4x = c[6], p4y = c[7];
  // ClipMode is shared with the rest of the drawing code and put back at the end, so no return may
  // come in between.
  const uint32_t saved = ClipMode;
  ClipMode = 0;
  const uint32_t white = Rgb5ToPixel(31, 31, 31);
  const DrawRect& b = DrawBounds;
  auto line = [&](int x1, int y1, int x2, int y2) {
    if (b.x1 < b.x0 || b.y1 < b.y0) return;
    DrawLine(&ScreenBitmap, x1, y1, x2, y2, white, 1, b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1, 0);
  };
  line(p1x, p1y, p2x, p2y);
  line(p1x, p1y, p4x, p4y);
  line(p3x, p3y, p2x, p2y);
  line(p3x, p3y, p4x, p4y);
  // The near side drawn three pixels thick, toward the side the rotation faces.
  const int rotation = view[kViewWordRotation] & 3;
  // Each pass adds a line beside the edge from corner 4 to corner 3, moving one end vertically and
  // the other horizontally: in rotation 0, k = 2 raises corner 4 by two pixels and takes corner 3
  // two to the left.
  for (int k = 1; k <= 2; ++k) {
    switch (rotation) {
      case 0: line(p4x, p4y - k, p3x - k, p3y); break;
      case 1: line(p4x + k, p4y, p3x, p3y - k); break;
      case 2: line(p4x, p4y + k, p3x + k, p3y); break;
      default: line(p4x - k, p4y, p3x, p3y + k); break;
    }
  }
  ClipMode = saved;
}

void PaintMapControl(int id, int, int, int, int, int, int, int, int) {
  MiniMap* map = FindMiniMap(id);
  if (!map) return;
  // The light is read from the shading cache: brought up to date first, as
  // the main view's paint does, or a map painted before the main view (or
  // without it) would show the light from before the last change.
  if (g_TerrainDirty.dirty || g_MapFlagsDirty.dirty) FlushDirtyTerrain();
  // One placement serves all the layers, so they agree on the whole-tile origin; terrain has to
  // come first because it covers the whole area.
  const MapPlacement p = PlacementOf(map);
  MapPaintTerrainScaled(p.left, p.top, p.right, p.bottom, p.originX, p.originY, p.scaleX, p.scaleY);
  const int territory = id == kRouteMapControl && FileHeaderBlock()[kHeaderTerritoryMode] != 0 ? 1 : 0;
  DrawOverviewFeatures(p.left, p.top, p.right, p.bottom, p.originX, p.originY, p.scaleX, p.scaleY, territory);
  if (id == kOverviewMapControl) {
    DrawOverviewCityDots(p.left, p.top, p.right, p.bottom, p.originX, p.originY, p.scaleX, p.scaleY);
    DrawOverviewViewFrame(id);
  } else if (id == kRouteMapControl) {
    DrawRouteMap(p.left, p.top, p.right, p.bottom, p.originX, p.originY, p.scaleX, p.scaleY, 1,
                 g_SelectedTrainId);
  }
}

// While above zero, requests are dropped rather than kept, so tiles changed in the meantime have
// to be marked again afterwards.
int32_t g_MiniMapMarksHeld = 0;

void MiniMapsInvalidateTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (g_MiniMapMarksHeld > 0 || x1 < x0 || y1 < y0) return;
  for (Window* w = WindowListBottom; w; w = w->next)
    for (Control* c = w->firstControl; c; c = c->next) {
      if (c->type != kControlMiniMap || !ControlIsVisible(c)) continue;
      const MapPlacement p = PlacementOf(static_cast<MiniMap*>(c));
      if (p.scaleX <= 0 || p.scaleY <= 0) continue;
      // Tile edges to pixels, widened by a feature block (drawn shifted by
      // half a block) and a city dot's arm.
      const int32_t bw = (p.scaleX - 1) >> 16, bh = (p.scaleY - 1) >> 16;
      auto edge = [](int32_t tile, int32_t origin, int32_t scale) {
        return static_cast<int32_t>((static_cast<int64_t>(tile) - origin) * scale >> 16);
      };
      // Tile 12 alone, with left 0, origin 10 and scale 3.0, gives 6 - 2 = 4 to 9 + 2 + 2 = 13,
      // which holds its feature block of pixels 7 to 9. The far edge uses x1 + 1, the start of the
      // next tile.
      int32_t px0 = p.left + edge(x0, p.originX, p.scaleX) - 2;
      int32_t py0 = p.top + edge(y0, p.originY, p.scaleY) - 2;
      int32_t px1 = p.left + edge(x1 + 1, p.originX, p.scaleX) + bw + 2;
      int32_t py1 = p.top + edge(y1 + 1, p.originY, p.scaleY) + bh + 2;
      // Cut to the control, so tiles well outside its view give a crossed rectangle and mark
      // nothing.
      if (px0 < p.left) px0 = p.left;
      if (py0 < p.top) py0 = p.top;
      if (px1 > p.right) px1 = p.right;
      if (py1 > p.bottom) py1 = p.bottom;
      if (px0 <= px1 && py0 <= py1) UiAddDirtyRect(px0, py0, px1, py1, 0);
    }
}

// out has to hold 117 * 117 = 13689 pixels, written as 5-5-5 colour; it stays untouched when the
// answer is false.
bool PaintOverviewPreview(uint16_t* out) {
  constexpr int32_t kSize = 117;
  MiniMap* map = FindMiniMap(kOverviewMapControl);
  if (!map || !out || map->w <= 0 || map->h <= 0) return false;
  const bool eight = PixelFormat == kFormatPalette;
  Bitmap canvas{};
  if (!BitmapCreate(&canvas, kEncodingPlain, kSize, kSize, eight ? 1 : 0)) return false;
  std::memset(canvas.pixels, 0, static_cast<size_t>(kSize) * kSize * (eight ? 1 : 2));
  // The painters clip against DrawBounds, so the drawing state is pointed at the canvas and put
  // back after the last painter, before the conversion.
  const DrawRect bounds = DrawBounds;
  const uint32_t measure = MeasureMode, clip = ClipMode;
  MeasureMode = 0;
  ClipMode = 1;
  DrawBounds = DrawRect{0, 0, kSize - 1, kSize - 1};
  // Scales shrink with the size, so the preview shows the same stretch of map: a control 234 wide
  // turns a scale of 2.0 into 1.0. The axes scale apart, so an oblong control is squeezed.
  const float fx = 117.0f / static_cast<float>(map->w), fy = 117.0f / static_cast<float>(map->h);
  const int32_t sx = static_cast<int32_t>(static_cast<float>(map->pixelsPerCellX) * fx);
  const int32_t sy = static_cast<int32_t>(static_cast<float>(map->pixelsPerCellY) * fy);
  const int32_t ox = static_cast<int32_t>(map->originX), oy = static_cast<int32_t>(map->originY);
  MapPaintTerrainScaledInto(&canvas, 0, 0, kSize - 1, kSize - 1, ox, oy, sx, sy);
  DrawOverviewFeaturesInto(&canvas, 0, 0, kSize - 1, kSize - 1, ox, oy, sx, sy, 0);
  DrawBounds = bounds;
  MeasureMode = measure;
  ClipMode = clip;
  for (int32_t i = 0; i < kSize * kSize; ++i) {
    const uint32_t p = eight ? static_cast<const uint8_t*>(canvas.pixels)[i] : static_cast<const uint16_t*>(canvas.pixels)[i];
    // Index 0 is what the cleared canvas holds; it is written as black without asking for its
    // colour.
    if (eight && p == 0) {
      out[i] = 0;
      continue;
    }
    // Already in the output layout. Other formats are taken apart and packed again, full red
    // becoming 31 << 10 = 31744.
    if (!eight && PixelFormat == kFormatRgb555) {
      out[i] = static_cast<uint16_t>(p);
      continue;
    }
    int r, g, b;
    PixelToRgb5(p, &r, &g, &b);
    out[i] = static_cast<uint16_t>(r << 10 | g << 5 | b);
  }
  BitmapFreePixels(&canvas);
  return true;
}
