/*
 * Paints one map view into a bitmap. MapViewPaint fills the shared g_Paint and g_Raster with the
 * view's rotation, zoom shift, offsets and clip rectangle, brings stale caches up to date, and
 * cuts the tile rectangle down to what has to be redrawn. The background goes first, then the
 * tiles from back to front, with their pictures passing through the draw queue, then the walls
 * along the block's two front edges and the cargo boxes. The tile, label, background and wall
 * routines read this shared state instead of taking parameters, so they work only inside a running
 * MapViewPaint.
 */
#include "render/paint/map_paint.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "render/caches/visibility.h"
#include "render/cargo_boxes/station_cargo_boxes.h"
#include "render/draw_list/draw_list.h"
#include "render/objects/building_reach.h"
#include "render/objects/tile_objects.h"
#include "render/map_view.h"
#include "render/raster.h"
#include "render/raster/raster_state.h"
#include "render/render_cache.h"
#include "scenario/settings.h"
#include "ui/control.h"
#include "ui/ui_manager.h"
#include "sim/clock/game_tick.h"
#include "world/map/map_cell.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"
#include "platform/core/language.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "world/state/game_data_access.h"
#include "render/render_cache.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

PaintState g_Paint = {};
// While false, far paints send each tile through PaintTile instead of gathering the grid lines
// first.
bool g_PaintFarGather = true;

namespace {
constexpr int32_t kSmallViewControl = 254;  // the info panel's small map
}  // namespace

namespace {

// The bitmap of the running paint, borrowed from the caller and null between paints.
// DrawMapBackground uses it unchecked, so it must be set before that call.
Bitmap* g_Target = nullptr;

bool IsMainView(MapView* view) {
  int32_t* data = g_ViewNotify.FindGameViewData();
  return data && MapViewOfData(data) == view;
}

// The type number is split over two bytes: b0 holds the upper bits and the top two bits of b1 the
// lowest two. With b0 = 5 and b1 = 0xC0 it is 20 + 3 = 23.
int32_t TerrainClassOfCell(const MapCell* c) { return TerrainClassOfType((c->b0 << 2) | (c->b1 >> 6)); }

// Publishes tile (x, y) to the rasterizer and the passes.
void PublishTile(int32_t x, int32_t y, int32_t index) {
  const int r = g_Paint.rotation;
  RasterState& st = g_Raster;
  st.tile_index = index;
  st.tile_x = x, st.tile_y = y;
  st.cell = &g_MapCells[index];
  st.entry = &g_RenderCacheEntries[r][index];
  // Cache entries and vertices exist once per rotation, the vertices in that rotation's own order;
  // the heights in the next line are shared by the four rotations and are indexed without r.
  st.vertices = g_RotationVertices[r] + VertexIndex(x, y, r);
  st.lights = &g_VertexHeights[MapVertexIndex(x, y)];
}

// One light for the tile, unless the light is smooth and the cell not
// shaded uniformly; one quadrilateral for a regular diamond without overlays.
bool FlatTile(const MapCell* c) { return !(g_PaintSwitches.smooth_shading && !(c->b6 & 0x20)); }
bool QuadTile(const MapCell* c, const RenderCacheEntry* e) {
  return (e->flags & kCacheRegularDiamond) && !(c->b6 & 0x80);
}

// Tiles outside the full rectangle, or without the paint bit, contribute at most their buildings.
// The others get their surface first and then their objects, since the objects stand on it.
// GatherFarTiles sorts tiles by the same tests, so a change to the conditions here has to be made
// there too.
void PaintTile(int32_t x, int32_t y, const uint8_t* classes) {
  const int32_t index = y * g_MapWidth + x;
  const uint8_t cls = classes[index];
  const bool full = x >= g_Paint.full_x0 && x <= g_Paint.full_x1 && y >= g_Paint.full_y0 && y <= g_Paint.full_y1;
  if (!(cls & kTileClassPaint) || !full) {
    if (cls & kTileClassWalk) {
      PublishTile(x, y, index);
      PaintTileBuildings(x, y);
    }
    return;
  }
  PublishTile(x, y, index);
  RasterState& st = g_Raster;
  const bool backFacing = (st.entry->flags & kCacheBackFacing) != 0;
  // Passes for movers or picking skip the ground but still go on to the objects below. A
  // back-facing surface is not drawn either; it only causes the flush at the end.
  if (!MoversOnlyPass && (cls & kTileClassSurface) && !backFacing && !MapPickMode) {
    const MapCell* c = st.cell;
    // Water, or a cell with the lowest bit of b1 set, counts as animated. An animation pass
    // redraws just these surfaces and leaves the other ground as it was.
    const bool animated = g_PaintSwitches.animate && (TerrainClassOfCell(c) == kTerrainWater || (c->b1 & 1));
    if (!AnimationPass || animated) {
      st.needs_clipping = (cls & kTileClassOutside) != 0;
      const bool flat = FlatTile(c);
      const bool quad = QuadTile(c, st.entry);
      // Far out most tiles are only their grid lines, drawn straight.
      if (!(g_PaintSwitches.far_mode && RasterTileFarGrid(!quad, flat))) {
        if (quad)
          RasterTileQuad(flat, false);
        else
          RasterTileTriangles(flat);
      }
    }
  }
  PaintTileObjects(x, y);
  // Terrain drawn from here on may cover what is queued so far.
  if (backFacing && (cls & kTileClassSurface) && g_DrawList.count) DrawQueueFlush();
}

// Tiles back to front along diagonals of equal depth, each left to right.
template <class Visit>
void WalkTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit visit) {
  // The value d is constant along one diagonal: x + y for rotations 0 and 2, y - x for 1, x - y
  // for 3. The start of x is clamped so that y begins inside the rectangle too. For x 0..2, y 0..1
  // in rotation 0 the order is (0,0); (0,1), (1,0); (1,1), (2,0); (2,1).
  switch (g_Paint.rotation) {
    case 0:
      for (int32_t d = x0 + y0; d <= x1 + y1; ++d)
        for (int32_t x = std::max(x0, d - y1), y = d - x; x <= x1 && y >= y0; ++x, --y) visit(x, y);
      break;
    // For x 0..2, y 0..1 this runs d from -2 to 1: (2,0); (1,0), (2,1); (0,0), (1,1); (0,1).
    case 1:
      for (int32_t d = y0 - x1; d <= y1 - x0; ++d)
        for (int32_t x = std::max(x0, y0 - d), y = x + d; x <= x1 && y <= y1; ++x, ++y) visit(x, y);
      break;
    case 2:
      for (int32_t d = x1 + y1; d >= x0 + y0; --d)
        for (int32_t x = std::min(x1, d - y0), y = d - x; x >= x0 && y <= y1; --x, ++y) visit(x, y);
      break;
    default:
      for (int32_t d = x0 - y1; d <= x1 - y0; ++d)
        for (int32_t x = std::min(x1, d + y1), y = x - d; x >= x0 && y >= y0; --x, --y) visit(x, y);
      break;
  }
}

// Far out most tiles are only their grid lines. Read along the walk's
// diagonals, what a tile's lines need lies a map row from the last tile's in
// every map array; so the far paint first gathers, in map order, what each
// tile needs (its lines, nothing, or the general way), and then walks that.
enum FarTileKind : uint8_t { kFarNothing, kFarLines, kFarGeneral };
// The lines may be read only when kind is kFarLines; otherwise they can be left over from an
// earlier paint, as the store is not cleared.
struct FarTile {
  FarGridLines lines;
  uint8_t kind;
};
// One fixed store, room for the largest map, serves every far paint.
FarTile g_FarTiles[kMapMaxSize * kMapMaxSize];

// Gathering replaces the plain grid-line drawing only, so each special pass turns it off. The
// count is taken in 64 bits and must fit the fixed store, because GatherFarTiles writes without
// checking.
bool FarGatherOn(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t tiles = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
  return g_PaintFarGather && g_PaintSwitches.far_mode && RasterFarGridOn() && !MoversOnlyPass && !MapPickMode &&
         !AnimationPass && tiles <= kMapMaxSize * kMapMaxSize;
}

// What PaintTile does with each tile of the rectangle, in map order: the
// tiles it would only draw lines for keep their lines; those with anything
// else to do (objects, a drawn overlay, a back-facing surface) go to it.
void GatherFarTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* classes) {
  const int32_t w = g_MapWidth;
  const int r = g_Paint.rotation;
  FarTile* t = g_FarTiles;
  // The vertex array's step from a tile to the next one in its map row.
  const int32_t vertexStep = VertexIndex(1, 0, r) - VertexIndex(0, 0, r);
  // The store is packed for this rectangle, not for the map: t steps on in the loop header, so
  // tiles left by a continue keep their slot too and PaintTiles can find each by its offset.
  for (int32_t y = y0; y <= y1; ++y) {
    const ScreenVertex* vertices = g_RotationVertices[r] + VertexIndex(x0, y, r);
    const VertexHeight* lights = &g_VertexHeights[MapVertexIndex(x0, y)];
    for (int32_t x = x0, index = y * w + x0; x <= x1; ++x, ++index, ++t, vertices += vertexStep, ++lights) {
      const uint8_t cls = classes[index];
      // Set before any test, since the slot still holds the kind from the last far paint.
      t->kind = kFarNothing;
      const MapCell* c = &g_MapCells[index];
      const bool full = x >= g_Paint.full_x0 && x <= g_Paint.full_x1 && y >= g_Paint.full_y0 && y <= g_Paint.full_y1;
      if (!(cls & kTileClassPaint) || !full) {
        // Walked only for the pictures of its buildings.
        if ((cls & kTileClassWalk) && c->object_head) t->kind = kFarGeneral;
        continue;
      }
      const RenderCacheEntry* e = &g_RenderCacheEntries[r][index];
      const bool surface = (cls & kTileClassSurface) != 0;
      // A back-facing surface draws nothing itself, but PaintTile must still see it to flush the
      // queue before later terrain covers what is waiting there.
      if (TileObjectsMayPaint(c) || (surface && (e->flags & kCacheBackFacing))) {
        t->kind = kFarGeneral;
        continue;
      }
      if (!surface) continue;
      // The tile is passed in a local record, so gathering leaves g_Raster alone; PaintTile
      // publishes the tile itself when the walk reaches it. A tile whose lines cannot be recorded
      // goes the general way.
      const RasterTile tile = {index, c, vertices, lights};
      t->kind = RasterFarGridRecord(tile, !QuadTile(c, e), FlatTile(c), &t->lines) ? kFarLines : kFarGeneral;
    }
  }
}

// The gather runs over the whole rectangle before the first pixel is drawn; the walk then keeps
// the same back to front order as the plain way, so the overlap of tiles is unchanged.
void PaintTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* classes) {
  if (!FarGatherOn(x0, y0, x1, y1)) {
    WalkTiles(x0, y0, x1, y1, [classes](int32_t x, int32_t y) { PaintTile(x, y, classes); });
    return;
  }
  GatherFarTiles(x0, y0, x1, y1, classes);
  const FarTile* tiles = g_FarTiles;
  const int32_t rowLength = x1 - x0 + 1;
  WalkTiles(x0, y0, x1, y1, [=](int32_t x, int32_t y) {
    // Offset in the packed rectangle: with x 10..19 and y from 5, tile (12, 7) is entry 2 * 10 + 2
    // = 22.
    const FarTile& t = tiles[static_cast<size_t>(y - y0) * static_cast<size_t>(rowLength) + static_cast<size_t>(x - x0)];
    if (t.kind == kFarLines)
      RasterFarGridDraw(t.lines);
    else if (t.kind == kFarGeneral)
      PaintTile(x, y, classes);
  });
}

// Copies the finished g_Paint and the paint switches into the rasterizer's state, so the clip
// rectangle, offsets, shift and rotation must be settled before the call.
void SetRasterForPaint(MapView* view, Bitmap* bitmap) {
  RasterState& st = g_Raster;
  const PaintSwitches& p = g_PaintSwitches;
  const int r = g_Paint.rotation;
  // A row of tiles has one vertex more than tiles, and the odd rotations turn the map's height
  // into the row. A map of 100 by 60 has rows of 101 vertices in rotation 0 and 61 in rotation 1;
  // the offsets to the left and bottom corners follow from this.
  const int32_t rowLength = ((r & 1) ? g_MapHeight : g_MapWidth) + 1;
  st.target = bitmap;
  st.pixels = bitmap->pixels;
  st.pitch = static_cast<int32_t>(bitmap->width);
  st.clip_x0 = g_Paint.clip_x0, st.clip_y0 = g_Paint.clip_y0, st.clip_x1 = g_Paint.clip_x1,
  st.clip_y1 = g_Paint.clip_y1;
  st.zoom_shift = g_Paint.shift;
  st.rotation = r;
  st.origin_x = g_Paint.offset_x, st.origin_y = g_Paint.offset_y;
  st.bottom_offset = rowLength + 1, st.left_offset = rowLength;
  // View corner k is map corner r + k, wrapped at four: rotation 1 gives 1, 2, 3, 0.
  for (int k = 0; k < 4; ++k) st.corner[k] = (r + k) & 3;
  st.smooth_shading = p.smooth_shading;
  st.textured = p.textured;
  st.untextured_fill = p.untextured_fill;
  st.ramp_colours = p.ramp_colours;
  st.grid = p.grid;
  st.grid_from_ramp = p.far_mode;
  st.grid_diagonal = p.grid_diagonal;
  st.cell_marks = p.cell_crosses;
  st.animate = p.animate;
  // Entry 0 is hidden in far mode, entries 4 to 7 while track detail is off.
  for (int i = 0; i < 8; ++i) st.hidden[i] = (i == 0 && p.far_mode) || (i >= 4 && !p.track_detail);
  // Dropping the top bit keeps the signed tick from turning negative when the unsigned counter
  // grows large.
  st.tick = static_cast<int32_t>(MapAnimationTick & 0x7FFFFFFF);
  RasterFarGridBegin();
  (void)view;
}

}  // namespace

namespace {
// Grades are stored in tenths, so 25 is formatted from 2.5. The text is allocated here and handed
// to QueueTrackLabel; it is null when the allocation fails.
char* GradeText(int8_t grade) {
  char* text = static_cast<char*>(std::malloc(200));
  if (text) FormatNumber(text, 200, 3, 0, 1, grade / 10.0);
  return text;
}
// Below 20 gives 9, from 20 to 39 gives 10, from 40 gives 11. QueueTrackPreviewLabel subtracts 9
// to index its three colour tags, so the results must stay within 9..11.
uint8_t GradeColour(int8_t grade) { return grade < 20 ? 9 : grade < 40 ? 10 : 11; }
// The piece on the tile last published to g_Raster. Id 0 means no track, and an id whose piece is
// no longer live gives null as well.
const TrackPiece* PaintedPiece() {
  const uint16_t id = g_Raster.cell ? g_Raster.cell->track_piece : 0;
  return id && TrackPieceIsLive(id) ? GetTrackPiece(id) : nullptr;
}
// Takes over the text: it is freed here when there is no vertex to place it at, otherwise it goes
// to the draw queue, and the caller must not touch it again.
void QueueTrackLabel(char* text, uint8_t colour) {
  const ScreenVertex* top = g_Raster.vertices;
  if (!text || !top) {
    std::free(text);
    return;
  }
  // The label is lifted by 10 before the shift, in unscaled units, so the lift shrinks with the
  // zoom: 10 pixels at shift 0, 5 at shift 1.
  const int s = g_Paint.shift;
  DrawQueueAdd(kDrawItemText, g_Paint.view ? g_Paint.view->overlay_font : nullptr, text, colour, 0,
               DrawAnimationTick, (top->x >> s) + g_Paint.offset_x, ((top->y - 10) >> s) + g_Paint.offset_y, 16,
               nullptr, 0, static_cast<uint16_t>(g_Raster.tile_x), static_cast<uint16_t>(g_Raster.tile_y), 0, 0, 0, 0,
               kNoTint);
}
}  // namespace

void QueueTrackGradeLabel() {
  const TrackPiece* piece = PaintedPiece();
  if (piece) QueueTrackLabel(GradeText(piece->grade), GradeColour(piece->grade));
}

// The cost and grade of a planned piece, with its marker text; no cost where
// money is not shown.
void QueueTrackPreviewLabel() {
  const TrackPiece* piece = PaintedPiece();
  if (!piece) return;
  char cost[64] = "", grade[32] = "";
  if (!GameFreeEditFlag() && !HideMoneyMapOption()) FormatMoney(cost, sizeof cost, 1, 11, piece->preview_cost * 8.0);
  FormatNumber(grade, sizeof grade, 3, 0, 1, piece->grade / 10.0);
  // Cost and grade are parted by three spaces, or for a diagonal piece by the line break text,
  // which counts as empty when it is missing.
  const char* marker = "   ";
  if (piece->flags & kTrackPreviewDiagonal) {
    const char* t = GetText(kTextLineBreak);
    marker = t ? t : "";
  }
  static const char* const kColour[3] = {"[C9]", "[C10]", "[C11]"};
  const char* colour = kColour[GradeColour(piece->grade) - 9];
  // The four parts and the closing zero; the buffer is never smaller than 200 bytes. The grade's
  // colour comes from the tag inside the text, so the label itself is queued with colour 0.
  const size_t size = std::strlen(cost) + std::strlen(marker) + std::strlen(colour) + std::strlen(grade) + 1;
  char* text = static_cast<char*>(std::malloc(size < 200 ? 200 : size));
  if (text) FormatText(text, size < 200 ? 200 : size, "%s%s%s%s", cost, marker, colour, grade);
  QueueTrackLabel(text, 0);
}

// The tile range x0..x1, y0..y1 is inclusive, and screenX, screenY is where the view's top left
// corner lies in the bitmap. Each early return comes before the shared drawing state is changed;
// from DrawQueueBegin on, the function must run to its end, or the ticks, ClipMode and target
// pointers would not be restored.
void MapViewPaint(MapView* view, Bitmap* bitmap, int screenX, int screenY, int x0, int y0, int x1, int y1) {
  if (MapPaintHold > 0 || !view || !bitmap || !bitmap->pixels || !g_MapCells) return;
  const bool main = IsMainView(view);
  // A dirty main view is not measured item by item: its whole rectangle is added to the bounds.
  if (MeasureMode && main && g_ViewNotify.GameViewIsDirty()) {
    DrawBoundsGrow(screenX, screenY, screenX + view->width - 1, screenY + view->height - 1);
    return;
  }
  if (!ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  g_Paint = {};
  g_Paint.view = view;
  g_Paint.main_view = main;
  Control* small = UiFindControl(kSmallViewControl);
  g_Paint.small_view = view == g_SmallMapView || (small && GameViewData(small) == reinterpret_cast<int32_t*>(view));
  g_Paint.rotation = view->rotation & 3;
  // Zoom 7 is full size with shift 0, and each step down halves it, to shift 5 at zoom 2. Other
  // zooms are not painted.
  g_Paint.shift = 7 - view->zoom;
  if (g_Paint.shift < 0 || g_Paint.shift > 5) return;
  if (AnimationPass && static_cast<uint32_t>(g_Paint.shift) > GameSettingsWord(4)) return;
  MapPaintSetupDetail();
  g_Paint.offset_x = screenX - view->origin_x;
  g_Paint.offset_y = screenY - view->origin_y;
  g_ProjectionView = {view->zoom, g_Paint.rotation};
  // Terrain changes are flushed before the rotation's dirty flag and vertices are looked at, so
  // anything the flush marks there is dealt with in this same paint.
  if (g_TerrainDirty.dirty || g_MapFlagsDirty.dirty) FlushDirtyTerrain();
  if (view->dirty || g_RotationDirty[g_Paint.rotation].dirty || !g_RotationVertices[g_Paint.rotation])
    MapViewUpdateVisibility(view);
  view->redraw_all = 0;
  // PublishTile and PaintTile use both arrays unchecked.
  if (!g_RotationVertices[g_Paint.rotation] || !view->tile_classes) return;
  int32_t cx0 = std::max(screenX, 0), cy0 = std::max(screenY, 0);
  int32_t cx1 = std::min(screenX + view->width - 1, static_cast<int32_t>(bitmap->width) - 1);
  int32_t cy1 = std::min(screenY + view->height - 1, static_cast<int32_t>(bitmap->height) - 1);
  g_Paint.full_x0 = x0, g_Paint.full_y0 = y0, g_Paint.full_x1 = x1, g_Paint.full_y1 = y1;
  // The tile range is narrowed only when DrawBounds leaves part of the visible view out; a
  // negative x1 means there are no bounds to apply.
  if (ClipMode && DrawBounds.x1 >= 0 &&
      !(DrawBounds.x0 <= cx0 && DrawBounds.y0 <= cy0 && DrawBounds.x1 >= cx1 && DrawBounds.y1 >= cy1)) {
    int32_t tx0, ty0, tx1, ty1;
    const int32_t bx0 = DrawBounds.x0 - g_Paint.offset_x, by0 = DrawBounds.y0 - g_Paint.offset_y;
    const int32_t bx1 = DrawBounds.x1 - g_Paint.offset_x, by1 = DrawBounds.y1 - g_Paint.offset_y;
    ScreenRectToTileRect(bx0, by0, bx1, by1, &tx0, &ty0, &tx1, &ty1);
    // Big buildings standing further out can still reach into the bounds.
    const ObjectMargins wide = BuildingObjectMargins(g_Paint.shift, g_Paint.rotation);
    int32_t wx0, wy0, wx1, wy1;
    ScreenRectToTileRect(bx0 - wide.side, by0 - wide.above, bx1 + wide.side, by1 + wide.below, &wx0, &wy0, &wx1, &wy1);
    // Two rectangles come out of this: full, for tiles that meet the bounds themselves, and the
    // wider x0..y1 that is walked. If the bounds cover columns 20..30 and the margins widen them
    // to 18..33, columns 18, 19 and 31..33 are visited for their buildings alone.
    g_Paint.full_x0 = std::max(x0, tx0), g_Paint.full_y0 = std::max(y0, ty0);
    g_Paint.full_x1 = std::min(x1, tx1), g_Paint.full_y1 = std::min(y1, ty1);
    // Taking the outer of both results keeps the full rectangle inside the walked one.
    x0 = std::max(x0, std::min(wx0, tx0)), y0 = std::max(y0, std::min(wy0, ty0));
    x1 = std::min(x1, std::max(wx1, tx1)), y1 = std::min(y1, std::max(wy1, ty1));
    cx0 = std::max(cx0, DrawBounds.x0), cy0 = std::max(cy0, DrawBounds.y0);
    cx1 = std::min(cx1, DrawBounds.x1), cy1 = std::min(cy1, DrawBounds.y1);
  }
  if (cx0 > cx1 || cy0 > cy1) return;
  g_Paint.clip_x0 = cx0, g_Paint.clip_y0 = cy0, g_Paint.clip_x1 = cx1, g_Paint.clip_y1 = cy1;
  g_Target = bitmap;
  g_Paint.target = bitmap;
  DrawQueueBegin();
  const uint32_t savedTick = DrawAnimationTick, savedPrevious = DrawPreviousAnimationTick;
  // Queued items are stamped with DrawAnimationTick, so the map's own clock stands in for it until
  // the paint is over.
  DrawAnimationTick = MapAnimationTick;
  DrawPreviousAnimationTick = g_PreviousMapAnimationTick;
  const uint32_t savedClip = ClipMode;
  // The bounds are already worked into the clip rectangle of g_Paint, so the general clipping is
  // switched off while the tiles are drawn.
  ClipMode = 0;
  const int32_t savedY1 = DrawBounds.y1;
  // The bottom is measured afresh from -1 and merged with the saved one at the end.
  if (MeasureMode) DrawBounds.y1 = -1;
  SetRasterForPaint(view, bitmap);
  g_Raster.clip_whole_view = cx0 == screenX && cy0 == screenY && cx1 == screenX + view->width - 1 &&
                             cy1 == screenY + view->height - 1;
  // These passes work on top of an existing picture or draw none, so background, walls and cargo
  // boxes are left out.
  const bool quiet = MeasureMode || AnimationPass || MoversOnlyPass || MapPickMode;
  if (!quiet) {
    if (g_PaintSwitches.far_mode)
      ClearRect(bitmap, cx0, cy0, cx1, cy1);
    else
      DrawMapBackground();
  }
  // With an empty visible range no tile is painted, but the background above is still cleared.
  if (view->visible_x0 <= view->visible_x1 && view->visible_y0 <= view->visible_y1) {
    x0 = std::max(x0, view->visible_x0), y0 = std::max(y0, view->visible_y0);
    x1 = std::min(x1, view->visible_x1), y1 = std::min(y1, view->visible_y1);
    if (x0 <= x1 && y0 <= y1) PaintTiles(x0, y0, x1, y1, view->tile_classes);
  }
  // The queue is ended before the walls, which are written straight into the bitmap over what is
  // there.
  DrawQueueEnd();
  if (!quiet) {
    DrawMapEdgeWalls();
    PaintStationCargoBoxes();
  }
  DrawAnimationTick = savedTick, DrawPreviousAnimationTick = savedPrevious;
  ClipMode = savedClip;
  // The new bottom is cut to the clip rectangle and never falls below the old one: saved 200,
  // measured 350 and clip bottom 299 give 299; with nothing measured, -1 leaves 200.
  if (MeasureMode) DrawBounds.y1 = std::max(savedY1, std::min(DrawBounds.y1, cy1));
  g_Raster.target = nullptr;
  g_Raster.pixels = nullptr;
  g_Target = nullptr;
  g_Paint.target = nullptr;
}

namespace {
// One cell of a front wall in bitmap pixels: its columns sx0..last, and the
// wall's top and bottom rows along them, from (top0, bot0) at sx0 to (top1,
// bot1) span columns on.
struct WallCell {
  int32_t x, y;  // the map cell
  int pass;      // whose light: 0 the wall on the view's edge 1, 1 that on its edge 2
  int32_t sx0, last, span, top0, top1, bot0, bot1;
  // Straight interpolation: from 100 to 104 over a span of 8, column sx0 + 2 is at 101. The span
  // is above 0, because ForEachWallCell drops cells without width.
  int32_t Top(int32_t col) const { return top0 + (top1 - top0) * (col - sx0) / span; }
  int32_t Bottom(int32_t col) const { return bot0 + (bot1 - bot0) * (col - sx0) / span; }
};

// The cells along the map's two front edges whose columns meet the clip
// rectangle's.
template <class Visit>
void ForEachWallCell(Visit visit) {
  const int r = g_Paint.rotation, s = g_Paint.shift;
  const int32_t w = g_MapWidth, h = g_MapHeight;
  for (int e = 0; e < 4; ++e) {
    // Turns map edge e into the edge as the view shows it; 1 and 2 are the front ones. Rotation 0
    // shows map edges 1 and 2 there, rotation 1 edges 2 and 3.
    const int u = (e - r + 4) & 3;
    if (u != 1 && u != 2) continue;
    const int32_t n = (e & 1) ? h : w;
    for (int32_t i = 0; i < n; ++i) {
      // Cell along the edge and its two map corners on the edge.
      int32_t x, y, ca, cb;
      switch (e) {
        case 0: x = i, y = 0, ca = 0, cb = 1; break;
        case 1: x = w - 1, y = i, ca = 1, cb = 2; break;
        case 2: x = i, y = h - 1, ca = 3, cb = 2; break;
        default: x = 0, y = i, ca = 0, cb = 3; break;
      }
      // Columns first: they do not depend on the heights.
      int32_t ax, ay, bx, by;
      VertexScreenPos(r, x, y, 0, (ca - r + 4) & 3, &ax, &ay);
      VertexScreenPos(r, x, y, 0, (cb - r + 4) & 3, &bx, &by);
      // Corner ca must be the left one, since the heights read below become the wall's left and
      // right ends.
      if (ax > bx) std::swap(ax, bx), std::swap(ca, cb);
      WallCell c;
      c.sx0 = (ax >> s) + g_Paint.offset_x;
      const int32_t sx1 = (bx >> s) + g_Paint.offset_x;
      // A cell stops one column before its right end, which belongs to the neighbour starting
      // there; the last cell of the edge takes that column as well.
      c.last = sx1 - 1 + ((i == n - 1) ? 1 : 0);
      if (sx1 <= c.sx0 || c.last < g_Paint.clip_x0 || c.sx0 > g_Paint.clip_x1) continue;
      static const int32_t kDx[4] = {0, 1, 1, 0}, kDy[4] = {0, 0, 1, 1};
      // The heights come from the unrotated vertex array, so map corners are used here and turned
      // into view corners only for the projection.
      const int32_t ha = g_VertexHeights[MapVertexIndex(x + kDx[ca], y + kDy[ca])].height;
      const int32_t hb = g_VertexHeights[MapVertexIndex(x + kDx[cb], y + kDy[cb])].height;
      int32_t ay2, by2;
      VertexScreenPos(r, x, y, ha, (ca - r + 4) & 3, &ax, &ay);
      VertexScreenPos(r, x, y, hb, (cb - r + 4) & 3, &bx, &by);
      // The foot of the wall is projected at the fixed height -320 for every cell, so it stays
      // level whatever the ground does.
      VertexScreenPos(r, x, y, -320, (ca - r + 4) & 3, &ax, &ay2);
      VertexScreenPos(r, x, y, -320, (cb - r + 4) & 3, &bx, &by2);
      c.x = x, c.y = y, c.pass = u == 1 ? 0 : 1;
      c.span = sx1 - c.sx0;
      // The added 1 starts the wall one row below the ground's edge. ClearWallSeams relies on it
      // when it clears the row at Top - 1.
      c.top0 = (ay >> s) + g_Paint.offset_y + 1, c.top1 = (by >> s) + g_Paint.offset_y + 1;
      c.bot0 = (ay2 >> s) + g_Paint.offset_y + 1, c.bot1 = (by2 >> s) + g_Paint.offset_y + 1;
      visit(c);
    }
  }
}

// The column of the map block's right corner.
int32_t BlockRightColumn() {
  int32_t right = INT32_MIN;
  for (int k = 0; k < 4; ++k) {
    int32_t sx, sy;
    // Takes the corner cells in the order (0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1), each
    // with its own outer corner. Height 0 will do, as columns do not depend on height.
    VertexScreenPos(g_Paint.rotation, k == 1 || k == 2 ? g_MapWidth - 1 : 0, k >= 2 ? g_MapHeight - 1 : 0, 0,
                    (k - g_Paint.rotation + 4) & 3, &sx, &sy);
    right = std::max(right, (sx >> g_Paint.shift) + g_Paint.offset_x);
  }
  return right;
}

// Nothing paints the row between the ground's front edge and the top of a
// wall, nor the column at the block's right corner where the last wall cell
// stops short of it: they are cleared with the background, so that they come
// out alike however much of the view is painted.
void ClearWallSeams() {
  Bitmap* b = g_Target;
  const int32_t cx0 = g_Paint.clip_x0, cy0 = g_Paint.clip_y0, cx1 = g_Paint.clip_x1, cy1 = g_Paint.clip_y1;
  ForEachWallCell([&](const WallCell& c) {
    for (int32_t col = std::max(c.sx0, cx0); col <= std::min(c.last, cx1); ++col) {
      const int32_t y = c.Top(col) - 1;
      if (y >= cy0 && y <= cy1) ClearRect(b, col, y, col, y);
    }
  });
  const int32_t right = BlockRightColumn();
  // The corner column is cleared over the full clip height; the tiles and walls come later and
  // paint over their share of it.
  if (right >= cx0 && right <= cx1) ClearRect(b, right, cy0, right, cy1);
}
}  // namespace

namespace {
// The map block's outline in bitmap pixels: per edge its two adjusted ends.
bool Outline(int32_t px[8], int32_t py[8]) {
  const int r = g_Paint.rotation, s = g_Paint.shift;
  for (int e = 0; e < 4; ++e) {
    // The value 999999 marks an edge without a computed lowest point; there is then no outline and
    // the caller clears the whole clip rectangle.
    if (g_EdgeLowest[e] == 999999) return false;
    const int u = (e - r + 4) & 3;
    // Front edges move up and back edges down by two rows, which shrinks the outline, so the
    // clearing reaches a little under the block's rim and leaves no gap beside it.
    const int32_t lift = (u == 1 || u == 2) ? -2 : 2;
    for (int i = 0; i < 2; ++i) {
      const ScreenVertex& v = g_EdgeWallPoints[r][e][i];
      px[e * 2 + i] = (v.x >> s) + g_Paint.offset_x;
      py[e * 2 + i] = (v.y >> s) + g_Paint.offset_y + lift;
    }
  }
  return true;
}
}  // namespace

void DrawMapBackground() {
  Bitmap* b = g_Target;
  const int32_t cx0 = g_Paint.clip_x0, cy0 = g_Paint.clip_y0, cx1 = g_Paint.clip_x1, cy1 = g_Paint.clip_y1;
  int32_t px[8], py[8];
  if (!Outline(px, py)) {
    ClearRect(b, cx0, cy0, cx1, cy1);
    return;
  }
  // Each row of the clip rectangle is cleared outside the outline's crossings.
  for (int32_t y = cy0; y <= cy1; ++y) {
    int64_t left = INT64_MAX, right = INT64_MIN;
    // The eight points form a closed ring: the four edges and the four joins between one edge's
    // end and the next one's start.
    for (int i = 0; i < 8; ++i) {
      const int j = (i + 1) & 7;
      int32_t ya = py[i], yb = py[j], xa = px[i], xb = px[j];
      // A level segment has no slope to divide by; it counts with both ends, and only on its own
      // row.
      if (ya == yb) {
        if (y == ya) left = std::min<int64_t>(left, std::min(xa, xb)), right = std::max<int64_t>(right, std::max(xa, xb));
        continue;
      }
      if (ya > yb) std::swap(ya, yb), std::swap(xa, xb);
      if (y < ya || y > yb) continue;
      const int64_t x = xa + (static_cast<int64_t>(xb) - xa) * (y - ya) / (yb - ya);
      left = std::min(left, x), right = std::max(right, x);
    }
    if (left > right) {
      ClearRect(b, cx0, y, cx1, y);
      continue;
    }
    // When the outline starts right of the clip rectangle, the minimum with cx1 clears the whole
    // row, and the next line then has nothing to do.
    if (left > cx0) ClearRect(b, cx0, y, static_cast<int32_t>(std::min<int64_t>(left - 1, cx1)), y);
    if (right < cx1) ClearRect(b, static_cast<int32_t>(std::max<int64_t>(right + 1, cx0)), y, cx1, y);
  }
  ClearWallSeams();
}

namespace {
// Texels and colours point into the image and its shade table and are not owned. Null texels mean
// that this stratum is not drawn.
struct StrataFrame {
  const uint8_t* texels;
  int32_t side, level;
  const void* colours;
};

// Accepts only a plain, square frame with enough data, because WallColumn indexes the texels
// directly. On false the output may be half filled, so the caller resets it.
bool StrataOf(int stratum, int variant, int32_t shadeLevel, bool is8, StrataFrame* out) {
  ImageList* list = StrataImageLists[stratum];
  Image* image = list ? ImageListGet(list, static_cast<uint32_t>(variant)) : nullptr;
  if (!image) return false;
  ImageSequence* seq = ImageGetSequence(image, g_Paint.shift, 0);
  if (!seq || !seq->frameCount || !seq->frames) return false;
  const ImageFrame* f = &seq->frames[0];
  if (f->encoding != kEncodingPlain || f->level > 5 || !f->pixels) return false;
  // The side halves with each level: level 2 needs 32 by 32 texels and at least 1024 bytes.
  const int32_t side = 128 >> f->level;
  if (static_cast<int32_t>(f->width) != side || static_cast<int32_t>(f->height) != side ||
      f->dataSize < static_cast<uint32_t>(side * side))
    return false;
  out->colours = image->colourTable ? ShadeTableGetFor(image->colourTable, shadeLevel, is8) : nullptr;
  if (!out->colours) return false;
  out->texels = static_cast<const uint8_t*>(f->pixels);
  out->side = side;
  out->level = static_cast<int32_t>(f->level);
  return true;
}

// Paints one column from the bottom up, so the strata stay fixed to the wall's foot and a taller
// wall just shows more of the topmost one. P is the pixel type of the bitmap and must match the
// colour table's entries.
template <class P>
void WallColumn(P* pixels, int32_t pitch, int32_t x, int32_t yTop, int32_t yBottom, int32_t u,
                const StrataFrame* strata) {
  const int32_t s = g_Paint.shift;
  const int32_t cy0 = g_Paint.clip_y0, cy1 = g_Paint.clip_y1;
  // Texel position counted in level-0 rows from the bottom of the stack.
  int64_t pos = 0;
  const int32_t stepRows = 1 << s;
  int32_t y = yBottom;
  // Rows below the clip rectangle are skipped but still counted, so the pattern does not shift
  // with the clip: foot at 210, clip bottom 200 and shift 1 start at position 20.
  if (y > cy1) {
    pos += static_cast<int64_t>(y - cy1) * stepRows;
    y = cy1;
  }
  const int32_t top = std::max(yTop, cy0);
  for (; y >= top; --y, pos += stepRows) {
    // Strata 0..3 once, the fifth repeated to the top; each is 128 level-0 rows.
    int64_t k = pos >> 7;
    int stratum = k < 4 ? static_cast<int>(k) : 4;
    const StrataFrame& f = strata[stratum];
    if (!f.texels) continue;
    // Position 700 lies in the repeated stratum: (700 - 512) & 127 = 60, which is row 30 of a
    // level 1 frame. Frames are stored top row first, so with side 64 this becomes row 33.
    const int32_t rowInStratum = static_cast<int32_t>(stratum < 4 ? pos & 127 : (pos - 512) & 127) >> f.level;
    const int32_t row = f.side - 1 - rowInStratum;
    const int32_t col = (u >> f.level) & (f.side - 1);
    const uint8_t texel = f.texels[row * f.side + col];
    // Texel 0 is see-through in the lowest stratum, which leaves the wall an uneven foot; in the
    // others it is an ordinary colour.
    if (stratum == 0 && texel == 0) continue;
    pixels[static_cast<intptr_t>(y) * pitch + x] = static_cast<const P*>(f.colours)[texel];
  }
}
}  // namespace

void DrawMapEdgeWalls() {
  Bitmap* b = g_Target;
  if (!b) return;
  const int r = g_Paint.rotation, s = g_Paint.shift;
  const bool is8 = BitmapIs8Bit(b);
  // Shade levels by rotation and wall, so the two walls in view never share one and the corner
  // between them stays visible.
  static const int32_t kLevels[4][2] = {{14, 18}, {6, 14}, {10, 6}, {18, 10}};
  ForEachWallCell([&](const WallCell& c) {
    StrataFrame strata[5] = {};
    // A frame 128 texels wide spans two cells, and the variant changes with every pair. A cell
    // with x + y = 5 uses variant 0 from texel 64, the next one variant 1 from texel 0.
    const int variant = ((c.x + c.y) >> 1) & 1;
    for (int k = 0; k < 5; ++k)
      if (!StrataOf(k, variant, kLevels[r][c.pass], is8, &strata[k])) strata[k] = {};
    const int32_t uBase = ((c.x + c.y) & 1) ? 64 : 0;
    for (int32_t col = std::max(c.sx0, g_Paint.clip_x0); col <= std::min(c.last, g_Paint.clip_x1); ++col) {
      // Columns are scaled back to level 0 texels here; WallColumn brings them down to the frame's
      // own level.
      const int32_t texU = uBase + ((col - c.sx0) << s);
      if (is8)
        WallColumn(static_cast<uint8_t*>(b->pixels), static_cast<int32_t>(b->width), col, c.Top(col), c.Bottom(col),
                   texU, strata);
      else
        WallColumn(static_cast<uint16_t*>(b->pixels), static_cast<int32_t>(b->width), col, c.Top(col), c.Bottom(col),
                   texU, strata);
    }
  });
}

// Returns 0 with both ends moved inside the rectangle, 1 when nothing is left to draw, and 2 for a
// line wholly beside it on the side that sideFlag does not drop. The rectangle is left, top,
// right, bottom, all inclusive.
int ClipLineToRect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, const int32_t rect[4], int sideFlag) {
  const int32_t rx0 = rect[0], ry0 = rect[1], rx1 = rect[2], ry1 = rect[3];
  if ((*y0 < ry0 && *y1 < ry0) || (*y0 > ry1 && *y1 > ry1)) return 1;
  const bool left = *x0 < rx0 && *x1 < rx0, right = *x0 > rx1 && *x1 > rx1;
  if ((left && sideFlag == 0) || (right && sideFlag == 1)) return 1;
  if (left || right) {
    // The ends become the full width over the line's rows: in 0..99, a line from (-20, 10) to (-5,
    // 30) with sideFlag 1 gives (0, 10) and (99, 30).
    const int32_t a = std::max(std::min(*y0, *y1), ry0), c = std::min(std::max(*y0, *y1), ry1);
    *x0 = rx0, *x1 = rx1, *y0 = a, *y1 = c;
    return 2;
  }
  // Moves each end along the line to the sides it crosses.
  auto clipEnd = [&](int32_t* px, int32_t* py, int32_t ox, int32_t oy) {
    // Moving an end to a top or bottom row changes its column again, hence the second pass.
    for (int pass = 0; pass < 2; ++pass) {
      if (*px < rx0 || *px > rx1) {
        const int32_t edge = *px < rx0 ? rx0 : rx1;
        if (ox == *px) return;
        *py = static_cast<int32_t>(oy + static_cast<int64_t>(*py - oy) * (edge - ox) / (*px - ox));
        *px = edge;
      }
      if (*py < ry0 || *py > ry1) {
        const int32_t edge = *py < ry0 ? ry0 : ry1;
        if (oy == *py) return;
        *px = static_cast<int32_t>(ox + static_cast<int64_t>(*px - ox) * (edge - oy) / (*py - oy));
        *py = edge;
      }
    }
  };
  // Both ends are clipped against the other's original place, so the rounding of the first does
  // not bend the second. In 0..99, (-50, 0) to (50, 100) becomes (0, 50) to (49, 99).
  const int32_t ox0 = *x0, oy0 = *y0, ox1 = *x1, oy1 = *y1;
  clipEnd(x0, y0, ox1, oy1);
  clipEnd(x1, y1, ox0, oy0);
  // A line passing outside a corner still has an end outside after both passes and is dropped
  // here, such as (-50, 40) to (40, -50).
  const bool inside = *x0 >= rx0 && *x0 <= rx1 && *x1 >= rx0 && *x1 <= rx1 && *y0 >= ry0 && *y0 <= ry1 &&
                      *y1 >= ry0 && *y1 <= ry1;
  return inside ? 0 : 1;
}
