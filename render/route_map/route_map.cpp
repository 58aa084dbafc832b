/*
 * The route map is painted, measured and hit-tested by one routine, DrawRouteMap, which runs a
 * Painter over the station pool and leaves its findings in g_RouteMap. The hit test and the press
 * handler set fields of that global state, run the painter under PickScope so that nothing reaches
 * the screen, and read the results afterwards. The hover handler stores what the hit test found,
 * and a hover adds a second pass that places its label. A press turns the recorded screen
 * rectangles into offsets, which the drag drawing later adds to its own position. Because the
 * state is shared, the order of setting, painting and reading matters.
 */
#include "render/route_map/route_map.h"

#include <vector>

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_query.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/mini_map.h"
#include "ui/cursor.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/map/map_grid.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

// The initialiser is positional and RouteMapReset repeats it, so a field added to RouteMapState
// has to be placed in both lists.
RouteMapState g_RouteMap = {0, -1, -1, -1, 0, 0, 0, kRouteMapPickDistance, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr int kLabelFont = 2;
constexpr int kLabelWrapWidth = 130;
constexpr int kColourTable = 16;
// Mask tested against InputModifiers; while it is set the hit test skips the stations and goes
// straight to track tiles.
constexpr uint32_t kCtrlKeys = 4;

// Corners are inclusive: a box 10 pixels wide starting at 5 has x1 = 14.
struct Box {
  int32_t x0, y0, x1, y1;
};

// Placed symbols and labels of the paint in progress; the storage is kept
// between paints so that a paint allocates nothing once it has grown.
std::vector<Box> g_PlacedBoxes;

// Inclusive edges make boxes that share one pixel column or row overlap: x1 = 10 meets x0 = 10 but
// not x0 = 11.
bool Overlaps(const Box& a, const Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// With inclusive corners a one-pixel rectangle has x1 == x0 and is not empty; the {1, 1, 0, 0} of
// PickScope is.
bool BoundsEmpty() { return DrawBounds.x1 < DrawBounds.x0 || DrawBounds.y1 < DrawBounds.y0; }

ImageList* SharedSet(int index) { return g_SharedImages[index].images; }

MiniMap* FindMiniMap(int32_t id) {
  Control* c = UiFindControl(id);
  // The type test is what makes the downcast valid; an unknown id and a control of another type
  // both give null.
  return c && c->type == kControlMiniMap ? static_cast<MiniMap*>(c) : nullptr;
}

bool StationShown(const Station* s) { return s && !s->deleted; }

// The label font, held for the one label drawn.
struct LabelFont {
  LabelFont() : font(ControlLoadFont(kLabelFont)) {}
  ~LabelFont() { ResRelease(font); }
  // A copy would release the same font a second time, so copying is ruled out.
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;
  Font* font;
};

// The first eight members are filled by position in DrawRouteMap, so their order must stay. A null
// train leaves the stations unnumbered, and a zero size puts a symbol's corner on the tile centre
// itself.
struct Painter {
  int32_t left, top, right, bottom, originX, originY, scaleX, scaleY;
  int32_t w = 0, h = 0;  // symbol size
  Train* train = nullptr;
  bool draw = false;

  // The symbol's corner for the centre of tile (x, y).
  void SymbolAt(int32_t x, int32_t y, int32_t* sx, int32_t* sy) const {
    *sx = static_cast<int32_t>((x + 0.5 - originX) * scaleX / 65536.0 + left - w / 2);
    *sy = static_cast<int32_t>((y + 0.5 - originY) * scaleY / 65536.0 + top - h / 2);
  }

  void DrawSymbol(int image, int32_t x, int32_t y) const {
    // A measuring run stops here, after the caller has already worked out the position.
    if (!draw) return;
    Image* im = ImageListGet(SharedSet(kRouteMapStationSymbols), static_cast<uint32_t>(image));
    if (im)
      DrawImageFrame(im, &ScreenBitmap, x, y, 1, DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1,
                     kColourTable, 0, 3, kNoTint);
  }

  // The highest route index of a station stop naming the station; -1 off
  // the route.
  int32_t RouteIndex(uint32_t station) const {
    const RouteStop* stops = Stops();
    int32_t k = -1;
    // Overwriting k while counting up lets the last match win: a station at stops 0 and 3 gives 3.
    // Stops() is null without a train, so testing it first also keeps the null train from being
    // read.
    for (uint32_t i = 0; stops && i < train->stop_count; ++i)
      if (!StopIsWaypoint(&stops[i]) && stops[i].station == station) k = static_cast<int32_t>(i);
    return k;
  }

  // Tries the spots below, above, right and left of the symbol in turn. Tries 0 to 7 must lie
  // inside the map and clear of the placed boxes, 8 to 11 need only lie inside, and 12 takes the
  // spot below whatever is there, so the loop ends with a position in every case.
  void Label(const char* text, int32_t sx, int32_t sy, int colour, bool record) {
    LabelFont font;
    int lw = 0;
    // TextHeight also fills lw, the width used for centring. Without a font both sizes are 0 and
    // the position is still worked out and recorded.
    const int lh = font.font ? TextHeight(font.font, text, kLabelWrapWidth, &lw) : 0;
    const int32_t cx = sx + w / 2, cy = sy + h / 2;
    int32_t x = cx - lw / 2, y = sy + h + 3;
    for (int k = 0; k <= 12; ++k) {
      int32_t tx, ty;
      switch (k % 4) {
        case 0: tx = cx - lw / 2, ty = sy + h + 3; break;
        case 1: tx = cx - lw / 2, ty = sy - lh - 3; break;
        case 2: tx = sx + w + 3, ty = cy - lh / 2; break;
        default: tx = sx - lw - 3, ty = cy - lh / 2; break;
      }
      const Box box{tx, ty, tx + lw - 1, ty + lh - 1};
      const bool inside = box.x0 >= left && box.y0 >= top && box.x1 <= right && box.y1 <= bottom;
      bool clear = true;
      if (k <= 7)
        for (const Box& placed : g_PlacedBoxes) clear = clear && !Overlaps(box, placed);
      if (k == 12 || (inside && (k > 7 || clear))) {
        x = tx, y = ty;
        break;
      }
    }
    if (draw && font.font)
      DrawText(font.font, &ScreenBitmap, text, x, y, lw + 2, lh, colour, 0, 1, 1, left, top, right, bottom, 1);
    // These are screen coordinates; OnRouteMapClick makes them relative afterwards.
    if (record) {
      g_RouteMap.labelX = x, g_RouteMap.labelY = y, g_RouteMap.labelW = lw, g_RouteMap.labelH = lh;
    }
    // The stored box is two pixels larger than the text on each side: the last text column is x +
    // lw - 1, the box ends at x + lw + 1.
    g_PlacedBoxes.push_back(Box{x - 2, y - 2, x + lw + 1, y + lh + 1});
  }

  const RouteStop* Stops() const {
    return train ? static_cast<const RouteStop*>(TrainStopArray(train->id)) : nullptr;
  }

  void Waypoints() const {
    const RouteStop* stops = Stops();
    if (!stops) return;
    // Running backwards paints earlier waypoints over later ones where they meet. Waypoints add
    // nothing to g_PlacedBoxes, so a label may cover them.
    for (int32_t i = TrainCountWaypoints(train) - 1; i >= 0; --i) {
      const int32_t k = TrainFindWaypoint(train, i);
      if (k < 0 || k >= train->stop_count) continue;
      const RouteStop* stop = &stops[k];
      int32_t sx, sy;
      SymbolAt(stop->waypoint_x, stop->waypoint_y, &sx, &sy);
      // The number shown follows the place among all stops, not among the waypoints: stop index 3
      // gives image 70, and indices from 9 up share image 76.
      DrawSymbol(67 + (k < 9 ? k : 9), sx, sy);
    }
  }

  // Pass 0 draws the symbols, reserves their boxes and does the picking; pass 1 adds the label.
  // The passes are separate so that the label is placed when the symbols of the whole pool are
  // already known.
  void Station(uint32_t id, int pass, bool reached) {
    ::Station* s = GetStation(id);
    if (!StationShown(s)) return;
    int32_t sx, sy;
    SymbolAt(s->x, s->y, &sx, &sy);
    const bool hovered = static_cast<int32_t>(id) == g_RouteMap.hoverId;
    if (pass == 0) {
      g_PlacedBoxes.push_back(Box{sx - 2, sy - 2, sx + w + 1, sy + h + 1});
      // The image number is a sum: base 0, 22 or 44, plus 11 under the pointer, plus 1 and the
      // route index capped at 9. Another company's unflagged station, hovered, at route index 2
      // gives 22 + 11 + 3 = 36.
      int image = static_cast<int32_t>(s->owner) == g_CurrentCompanyId ? 0 : 22;
      if (reached && s->flagged) image = 44;
      if (hovered) image += 11;
      const int32_t k = RouteIndex(id);
      if (k >= 0) image += 1 + (k < 9 ? k : 9);
      DrawSymbol(image, sx, sy);
      if (g_RouteMap.pickX != 0) {
        const int d = DistanceI(g_RouteMap.pickX, g_RouteMap.pickY, sx + w / 2, sy + h / 2);
        // The strict comparison leaves a station exactly kRouteMapPickDistance away unpicked, and
        // lets the first in pool order win a tie.
        if (d < g_RouteMap.bestDistance) {
          g_RouteMap.nearest = static_cast<int32_t>(id);
          g_RouteMap.bestDistance = d;
        }
      }
      // The symbol's rectangle needs just the selection, but the label's in pass 1 needs the hover
      // as well, so a caller wanting both must set both ids.
      if (static_cast<int32_t>(id) == g_RouteMap.selectedId) {
        g_RouteMap.symbolX = sx, g_RouteMap.symbolY = sy, g_RouteMap.symbolW = w, g_RouteMap.symbolH = h;
      }
    } else if (hovered) {
      // A station's label is drawn only under the pointer, so in the hover
      // colour.
      Label(s->name, sx, sy, 1, static_cast<int32_t>(id) == g_RouteMap.selectedId);
    }
  }

  // Takes its place from the hover tile, as a track tile has no id of its own, so hoverTileX and
  // hoverTileY must be set before the paint.
  void Candidate() {
    int32_t sx, sy;
    SymbolAt(g_RouteMap.hoverTileX, g_RouteMap.hoverTileY, &sx, &sy);
    DrawSymbol(77, sx, sy);
    g_RouteMap.symbolX = sx, g_RouteMap.symbolY = sy, g_RouteMap.symbolW = w, g_RouteMap.symbolH = h;
    Label(GetText(kWaypointLabelText), sx, sy, 1, true);
  }

  // The selected train is left out of the walk and drawn last, so that it lies on top, and it
  // shows whichever company owns it. The heading 0 to 7 is added to the base: heading 3 gives
  // image 12 for the selected train and 20 for another.
  void Trains(int32_t selected, bool everyCompany) const {
    ImageList* set = SharedSet(kRouteMapTrainSymbols);
    auto drawTrain = [&](const Train* t, int base) {
      const TrainUnit* unit = LiveTrainUnit(t->lead_unit);
      if (!unit || !unit->placed || unit->heading < 0 || unit->heading > 7) return;
      Image* im = ImageListGet(set, static_cast<uint32_t>(base + unit->heading));
      if (!im) return;
      // The product is taken in 64 bits because 2000 tiles at 20 pixels per tile (1310720 in
      // 16.16) is about 2.6 billion, beyond 32 signed bits.
      const int32_t x = left + static_cast<int32_t>((static_cast<int64_t>(unit->x - originX) * scaleX) >> 16);
      const int32_t y = top + static_cast<int32_t>((static_cast<int64_t>(unit->y - originY) * scaleY) >> 16);
      DrawImageFrame(im, &ScreenBitmap, x, y, 1, left, top, right, bottom, kColourTable, 0, 3, kNoTint);
    };
    ForEachInPoolOrder(g_TrainPool, [&](uint32_t id) {
      const Train* t = GetTrain(id);
      if (t->deleted || static_cast<int32_t>(id) == selected) return;
      if (!everyCompany && static_cast<int32_t>(t->owner) != g_CurrentCompanyId) return;
      drawTrain(t, 17);
    });
    if (selected > 0)
      if (const Train* t = LiveTrain(selected)) drawTrain(t, 9);
  }
};

// The hit test's probe: the painter over empty bounds with clipping raised.
struct PickScope {
  // Emptying DrawBounds makes DrawRouteMap clear its draw flag, so positions, boxes and distances
  // are worked out as in a real paint. The destructor puts both globals back, so the scope must
  // close before anything is painted.
  PickScope() : bounds(DrawBounds), clip(ClipMode) {
    ClipMode = 1;
    DrawBounds = DrawRect{1, 1, 0, 0};
  }
  ~PickScope() {
    DrawBounds = bounds;
    ClipMode = clip;
  }
  PickScope(const PickScope&) = delete;
  PickScope& operator=(const PickScope&) = delete;
  DrawRect bounds;
  uint32_t clip;
};

void DrawOver(const MiniMap* m, int drawTrains) {
  const int32_t left = ControlScreenX(m), top = ControlScreenY(m);
  // DrawRouteMap takes inclusive edges, hence the - 1.
  DrawRouteMap(left, top, left + m->w - 1, top + m->h - 1, static_cast<int32_t>(m->originX),
               static_cast<int32_t>(m->originY), m->pixelsPerCellX, m->pixelsPerCellY, drawTrains,
               g_SelectedTrainId);
}

// Adds the area around a hovered station or track tile to the dirty list.
void DirtyAroundHover(const MiniMap* m, int32_t id, int32_t tileX, int32_t tileY) {
  if (id <= 0) return;
  if (id != kRouteMapWaypointCandidate) {
    // A station is looked up for its tile, as the hit test returns -1, -1 with it; one that has
    // gone in the meantime adds no rectangle.
    const ::Station* s = LiveStation(id);
    if (!StationShown(s)) return;
    tileX = s->x, tileY = s->y;
  }
  const int32_t left = ControlScreenX(m), top = ControlScreenY(m);
  const int32_t right = left + m->w - 1, bottom = top + m->h - 1;
  const int32_t sx = static_cast<int32_t>((tileX + 0.5 - m->originX) * m->pixelsPerCellX / 65536.0 + left);
  const int32_t sy = static_cast<int32_t>((tileY + 0.5 - m->originY) * m->pixelsPerCellY / 65536.0 + top);
  // The label may lie on any side of the symbol, so the area reaches 140 pixels sideways and 60 up
  // and down from the tile centre, cut to the control.
  UiAddDirtyRect(sx - 140 > left ? sx - 140 : left, sy - 60 > top ? sy - 60 : top,
                 sx + 140 < right ? sx + 140 : right, sy + 60 < bottom ? sy + 60 : bottom, 0);
}

}  // namespace

void RouteMapReset() {
  // "None" differs by field: hoverId is tested with > 0 and uses 0, while selectedId is compared
  // with ids and uses -1.
  g_RouteMap = RouteMapState{0, -1, -1, -1, 0, 0, 0, kRouteMapPickDistance, 0, 0, 0, 0, 0, 0, 0, 0};
}

void DrawRouteMap(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX, int32_t originY,
                  int32_t scaleX, int32_t scaleY, int drawTrains, int32_t trainId) {
  // Returning here leaves g_RouteMap as the caller set it, so a hit test then finds no station.
  if (scaleX <= 0 || scaleY <= 0 || !g_StationPool) return;
  Painter p{left, top, right, bottom, originX, originY, scaleX, scaleY};
  p.draw = !BoundsEmpty();
  // Image 1 supplies the size used for every symbol, waypoints and the candidate included.
  if (Image* symbol = ImageListGet(SharedSet(kRouteMapStationSymbols), 1)) {
    int32_t b[4] = {0, 0, 0, 0};
    ImageFrameBounds(b, symbol, 0);
    p.w = b[2], p.h = b[3];
  }
  // Without the train the stations still show, unnumbered.
  p.train = trainId > 0 ? LiveTrain(trainId) : nullptr;
  if (p.train && p.train->deleted) p.train = nullptr;
  g_PlacedBoxes.clear();
  // Waypoints go first so that station symbols are painted over them.
  p.Waypoints();
  // This one value allows both the flagged station symbol and the trains of other companies.
  const bool reached = FileHeaderBlock()[kFileHeaderReachedStations] != 0;
  const int passes = g_RouteMap.hoverId > 0 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // The candidate's label comes after pass 0, when the station boxes are in place to be avoided.
    if (pass == 1 && g_RouteMap.hoverId == kRouteMapWaypointCandidate) p.Candidate();
    ForEachInPoolOrder(g_StationPool, [&](uint32_t id) { p.Station(id, pass, reached); });
  }
  g_PlacedBoxes.clear();
  if (drawTrains && p.draw) p.Trains(trainId, reached);
}

void RouteMapHitTest(int32_t controlId, int32_t x, int32_t y, int32_t* hit, int32_t* tileX, int32_t* tileY) {
  *hit = 0, *tileX = -1, *tileY = -1;
  const MiniMap* m = FindMiniMap(controlId);
  if (!m || m->pixelsPerCellX <= 0 || m->pixelsPerCellY <= 0) return;
  const int32_t left = ControlScreenX(m), top = ControlScreenY(m);
  // A pickX of 0 means no pick, so a pointer at or left of screen column 0 is moved to 1.
  g_RouteMap.pickX = left + x > 0 ? left + x : 1;
  g_RouteMap.pickY = top + y;
  // The painter only ever lowers bestDistance, so both fields must start afresh for each test.
  g_RouteMap.nearest = 0;
  g_RouteMap.bestDistance = kRouteMapPickDistance;
  {
    PickScope scope;
    if (!(InputModifiers & kCtrlKeys)) DrawOver(m, 0);
  }
  // Cleared so that ordinary paints do no picking.
  g_RouteMap.pickX = g_RouteMap.pickY = 0;
  if (g_RouteMap.nearest) {
    *hit = g_RouteMap.nearest;
    return;
  }
  if (!g_MapCells) return;
  const double perTileX = m->pixelsPerCellX / 65536.0, perTileY = m->pixelsPerCellY / 65536.0;
  // With 2 pixels per tile and an origin of 100, x = 30 falls on tile 115.
  const int32_t tx = static_cast<int32_t>(x / perTileX + m->originX);
  const int32_t ty = static_cast<int32_t>(y / perTileY + m->originY);
  // Sixteen pixels expressed in tiles: 8 tiles at 2 pixels per tile, and 0 above 16 pixels per
  // tile, which leaves the tile under the pointer alone.
  const int32_t r = static_cast<int32_t>(16 / perTileX);
  // Cut to the map so that MapCellAt gets valid coordinates; a pointer far outside gives an empty
  // range and no hit.
  const int32_t ry0 = ty - r > 0 ? ty - r : 0, ry1 = ty + r < g_MapHeight - 1 ? ty + r : g_MapHeight - 1;
  const int32_t rx0 = tx - r > 0 ? tx - r : 0, rx1 = tx + r < g_MapWidth - 1 ? tx + r : g_MapWidth - 1;
  int best = 999;
  for (int32_t cy = ry0; cy <= ry1; ++cy)
    for (int32_t cx = rx0; cx <= rx1; ++cx) {
      if (!MapCellAt(cx, cy)->track_piece) continue;
      const int d = DistanceI(cx, cy, tx, ty);
      if (d < best) {
        best = d;
        *tileX = cx, *tileY = cy;
      }
    }
  if (*tileX >= 0) *hit = kRouteMapWaypointCandidate;
}

void OnRouteMapHover(int controlId, int x, int y) {
  MiniMap* m = FindMiniMap(controlId);
  if (!m) return;
  int32_t hit, tx, ty;
  RouteMapHitTest(controlId, x, y, &hit, &tx, &ty);
  if (hit != g_RouteMap.hoverId || tx != g_RouteMap.hoverTileX || ty != g_RouteMap.hoverTileY) {
    // The old and the new place both need repainting, and the old one must be added before the
    // state is overwritten.
    DirtyAroundHover(m, g_RouteMap.hoverId, g_RouteMap.hoverTileX, g_RouteMap.hoverTileY);
    DirtyAroundHover(m, hit, tx, ty);
    g_RouteMap.hoverId = hit;
    g_RouteMap.hoverTileX = tx, g_RouteMap.hoverTileY = ty;
    RepaintRequested = 1;
  }
  // The control's copy marks "nothing" with -1, unlike the 0 of g_RouteMap.hoverId.
  m->routeHoverId = hit ? hit : -1;
  m->routeHoverTileX = hit ? tx : -1;
  m->routeHoverTileY = hit ? ty : -1;
}

void RouteMapForgetHover(int controlId) {
  if (MiniMap* m = FindMiniMap(controlId)) {
    DirtyAroundHover(m, g_RouteMap.hoverId, g_RouteMap.hoverTileX, g_RouteMap.hoverTileY);
    m->routeHoverId = -1;
    m->routeHoverTileX = m->routeHoverTileY = -1;
    RepaintRequested = 1;
  }
  // The shared hover is cleared even when the control no longer exists.
  g_RouteMap.hoverId = 0;
  g_RouteMap.hoverTileX = g_RouteMap.hoverTileY = -1;
}

void OnRouteMapClick(int controlId, int x, int y) {
  MiniMap* m = FindMiniMap(controlId);
  if (!m) return;
  int32_t hit, tx, ty;
  RouteMapHitTest(controlId, x, y, &hit, &tx, &ty);
  if (!hit) return;
  g_RouteMap.hoverTileX = tx, g_RouteMap.hoverTileY = ty;
  g_RouteMap.selectedId = hit;
  // Zeroed first, so that a rectangle the pass does not record is empty and not left from an
  // earlier press.
  g_RouteMap.symbolX = g_RouteMap.symbolY = g_RouteMap.symbolW = g_RouteMap.symbolH = 0;
  g_RouteMap.labelX = g_RouteMap.labelY = g_RouteMap.labelW = g_RouteMap.labelH = 0;
  {
    // The pass records the rectangles of what lies under the pointer, which
    // is the hover by the time of a press; a press without a move before it
    // still finds its own.
    const int32_t hover = g_RouteMap.hoverId;
    g_RouteMap.hoverId = hit;
    PickScope scope;
    DrawOver(m, 0);
    g_RouteMap.hoverId = hover;
  }
  RouteMapState& s = g_RouteMap;
  // Moves both rectangles so that their common top left corner is the origin. A symbol 11 by 11 at
  // (100, 50) with a label 51 by 12 at (80, 64) becomes (20, 0) and (0, 14); the whole is 51 by 26
  // and the hot spot, the symbol's centre, is (25, 5).
  const int32_t mx = s.symbolX < s.labelX ? s.symbolX : s.labelX;
  const int32_t my = s.symbolY < s.labelY ? s.symbolY : s.labelY;
  s.symbolX -= mx, s.labelX -= mx;
  s.symbolY -= my, s.labelY -= my;
  const int32_t w = s.symbolX + s.symbolW > s.labelX + s.labelW ? s.symbolX + s.symbolW : s.labelX + s.labelW;
  const int32_t h = s.symbolY + s.symbolH > s.labelY + s.labelH ? s.symbolY + s.symbolH : s.labelY + s.labelH;
  const int32_t hotX = s.symbolX + s.symbolW / 2, hotY = s.symbolY + s.symbolH / 2;
  // With no selection, Station stops recording in later paints and leaves these offsets to the
  // drag drawing.
  s.selectedId = -1;
  if (g_UiCursor) CursorSetDragCursor(g_UiCursor, 1, static_cast<uint32_t>(controlId), hit, w, h, hotX, hotY);
  ControlEnterCursor(m, hit);
}

// The point (x, y) is the common corner worked out at the press, so the offsets of symbol and
// label are simply added. A station that has gone since the drag began draws nothing.
void DrawMapStationLabel(int32_t, int32_t draggedId, int32_t x, int32_t y, int32_t, int32_t clipX0, int32_t clipY0,
                         int32_t clipX1, int32_t clipY1) {
  const char* text;
  int frame;
  if (draggedId == kRouteMapWaypointCandidate) {
    text = GetText(kWaypointLabelText);
    frame = 7;
  } else {
    const ::Station* s = LiveStation(draggedId);
    if (!StationShown(s)) return;
    text = s->name;
    frame = static_cast<int32_t>(s->owner) == g_CurrentCompanyId ? 11 : 33;
  }
  if (Image* im = ImageListGet(SharedSet(kRouteMapDragFrames), static_cast<uint32_t>(frame)))
    DrawImageFrame(im, &ScreenBitmap, x + g_RouteMap.symbolX, y + g_RouteMap.symbolY, 1, clipX0, clipY0, clipX1,
                   clipY1, kColourTable, 0, 3, kNoTint);
  LabelFont font;
  if (!font.font) return;
  const int32_t bx = x + g_RouteMap.labelX, by = y + g_RouteMap.labelY;
  DrawText(font.font, &ScreenBitmap, text, bx, by, g_RouteMap.labelW, g_RouteMap.labelH, 1, 0, 1, 1, bx, by,
           bx + g_RouteMap.labelW - 1, by + g_RouteMap.labelH - 1, 1);
}

void OnRouteMapDragDraw(int controlId, int draggedId, int x, int y) {
  DrawMapStationLabel(controlId, draggedId, x, y, 0, DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1);
}
