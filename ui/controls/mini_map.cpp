/*
 * Shows a rectangle of map cells, held as a float origin and extent, inside a control and steers
 * the main view from it. Zooming and scrolling change that rectangle, and Rescale derives the
 * fixed-point ratios from it. A press is turned back into a cell and passed to the game hooks,
 * then a modal loop follows the drag until the release. MiniMapViewRect goes the other way,
 * projecting the main view's corners onto the control.
 */
#include "ui/controls/mini_map.h"

#include "engine/draw_bounds.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/game_view.h"
#include "ui/cursor.h"
#include "ui/input/event_pump.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/map/map_grid.h"

namespace {
// A map with this id neither moves the main view nor follows a drag; a press without a
// pressCallback only becomes message 202.
constexpr uint16_t kReportOnlyMap = 703;

float MapW() { return static_cast<float>(g_MapWidth); }
float MapH() { return static_cast<float>(g_MapHeight); }
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

// The ratios are 16.16, so 65536 stands for 1: 200 pixels over 100 cells give 131072 pixels per
// cell and 32768 cells per pixel. An empty extent or size gives 0 instead of a division by zero.
void Rescale(MiniMap* m) {
  m->pixelsPerCellX = m->extentX > 0 ? Trunc(static_cast<float>(m->w) * 65536.0f / m->extentX) : 0;
  m->pixelsPerCellY = m->extentY > 0 ? Trunc(static_cast<float>(m->h) * 65536.0f / m->extentY) : 0;
  m->cellsPerPixelX = m->w ? Trunc(m->extentX * 65536.0f / static_cast<float>(m->w)) : 0;
  m->cellsPerPixelY = m->h ? Trunc(m->extentY * 65536.0f / static_cast<float>(m->h)) : 0;
}

// Centres the main view on the cell under the pointer.
void CentreMainView(MiniMap* m, int px, int py) {
  int rx = px - ControlScreenX(m), ry = py - ControlScreenY(m);
  if (rx < 0) rx = 0;
  if (ry < 0) ry = 0;
  if (rx > m->w - 1) rx = m->w - 1;
  if (ry > m->h - 1) ry = m->h - 1;
  if (m->w <= 0 || m->h <= 0) return;
  const int cx = Trunc(m->originX + static_cast<float>(rx) * m->extentX / static_cast<float>(m->w));
  const int cy = Trunc(m->originY + static_cast<float>(ry) * m->extentY / static_cast<float>(m->h));
  int32_t* view = FindGameViewData();
  if (!view || !g_UiGameHooks.tileToScreen || !g_UiGameHooks.viewScrollTo) return;
  MapView* mv = reinterpret_cast<MapView*>(view);
  int sx = 0, sy = 0;
  g_UiGameHooks.tileToScreen(mv, cx, cy, 32, 32, &sx, &sy);
  // Zoom word 7 uses the projected position as it is, 6 halves it and 8 doubles it; subtracting
  // half the view size then puts the cell in the middle.
  const int shift = 7 - view[kViewWordZoom];
  if (shift >= 0) {
    sx >>= shift;
    sy >>= shift;
  } else {
    sx <<= -shift;
    sy <<= -shift;
  }
  g_UiGameHooks.viewScrollTo(mv, sx - view[kViewWordWidth] / 2, sy - view[kViewWordHeight] / 2);
}
}  // namespace

Control* MiniMapLoad(const uint8_t* r, uint32_t size, const char*) {
  if (size < kMiniMapRecordBytes) return nullptr;
  MiniMap* m = new MiniMap();
  ControlLoadCommon(m, r);
  MiniMapSetup(m);
  return m;
}

MiniMap* MiniMapCreate(MiniMap* m, const ControlDesc* d) {
  if (!m) m = new MiniMap();
  ControlConstruct(m, d);
  m->type = kControlMiniMap;
  MiniMapSetup(m);
  return m;
}

// The longer map side becomes the extent on both axes. A 100 x 60 map gets extent 100 and origin
// (0, -20), which leaves 20 empty cells above and below it.
void MiniMapSetup(MiniMap* m) {
  const float size = MapW() > MapH() ? MapW() : MapH();
  m->extentX = m->extentY = size;
  m->originX = (MapW() - size) / 2;
  m->originY = (MapH() - size) / 2;
  Rescale(m);
  m->Invalidate();
}

void MiniMapSetOrigin(MiniMap* m, float x, float y) {
  if (x + m->extentX > MapW()) x = MapW() - m->extentX;
  if (y + m->extentY > MapH()) y = MapH() - m->extentY;
  if (x == m->originX && y == m->originY) return;
  m->originX = x;
  m->originY = y;
  m->Invalidate();
}

// Each axis shows between a quarter and the whole of the map: 64 to 256 cells on a 256-cell side.
// The new extent is stored first because MiniMapSetOrigin fits the origin against it.
void MiniMapSetExtent(MiniMap* m, float ex, float ey) {
  if (ex > MapW()) ex = MapW();
  if (ex < MapW() / 4) ex = MapW() / 4;
  if (ey > MapH()) ey = MapH();
  if (ey < MapH() / 4) ey = MapH() / 4;
  m->extentX = ex;
  m->extentY = ey;
  Rescale(m);
  MiniMapSetOrigin(m, m->originX, m->originY);
  m->Invalidate();
}

// A factor below 1 shows fewer cells and so magnifies; 0.5 doubles the scale until the quarter-map
// limit.
void MiniMapZoom(MiniMap* m, float factor) { MiniMapSetExtent(m, m->extentX * factor, m->extentY * factor); }
void MiniMapMoveOrigin(MiniMap* m, float dx, float dy) { MiniMapSetOrigin(m, m->originX + dx, m->originY + dy); }

void MiniMap::RepeatAction(int action, int direction, int count) {
  if (action != 1 || direction < 0 || direction > 7 || MapW() <= 0 || MapH() <= 0) return;
  // The step grows with the repeat count, 3 for count 1, 10 for count 3 and 20 from count 6 on,
  // and is then scaled by the share of the map shown, so a zoomed map moves fewer cells at a time.
  const int s = ((count < 6 ? count : 6) * 20) / 6;
  const float bx = originX, by = originY;
  MiniMapMoveOrigin(this, static_cast<float>(s * kEdgeStepX[direction]) * extentX / MapW(),
                    static_cast<float>(s * kEdgeStepY[direction]) * extentY / MapH());
  if ((bx != originX || by != originY) && ControlIsVisible(this)) RepaintRequested = 1;
}

int MiniMap::HandleMessage(UiMessage* m) {
  switch (m->code) {
    case 2: {
      if (!AcceptsClick(m) || !HitTest(m->x, m->y, 1)) break;
      if (pressCallback) {
        pressCallback(id, m->x - ControlScreenX(this), m->y - ControlScreenY(this));
        return 0;
      }
      if (id != kReportOnlyMap) {
        CentreMainView(this, m->x, m->y);
        // The loop takes messages off the queue itself, so those other than 3 and 6 are dropped
        // while the drag lasts.
        for (;;) {
          PumpSDLEvents();
          UiMessage next = UiGetMessage();
          if (next.code == 3) break;
          // A move with the left button up ends the drag too: a release lost
          // outside the window cannot hold the loop.
          if (next.code == 6 && !(next.d & 0x400)) break;
          if (next.code == 6) CentreMainView(this, next.x, next.y);
          GameTickInModal(0);
        }
      }
      m->code = 202;
      m->a = id;
      m->source = this;
      return 1;
    }
    case 3:
      if (g_UiCursor && g_UiCursor->dragActive && g_UiCursor->dragControlId == id) {
        CursorSetDragCursor(g_UiCursor, 0, 0, 0, 0, 0, 0, 0);
        ControlLeaveCursor(this);
      }
      break;
    case 128:
      if (m->a == id) mapDrawCallback = reinterpret_cast<MiniMapDrawCallback>(m->b);
      break;
    case 155:
      MiniMapSetup(this);
      break;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void MiniMap::MouseEnter(int px, int py, int moved, int hovered) {
  hoverRow = hoverHalf = -1;
  // The pointer-move callback follows the pointer over the map (the route
  // map finds the station under it this way).
  if (moved && moveCallback) moveCallback(id, px - ControlScreenX(this), py - ControlScreenY(this));
  // The hover callback hears what the map remembers under the pointer when
  // it changes, and again on entering, since leaving told it the hover ended.
  const bool entering = HoveredControl != this;
  if (hovered && hoverCallback &&
      (entering || routeHoverId != toldHoverId || routeHoverTileX != toldHoverTileX ||
       routeHoverTileY != toldHoverTileY)) {
    toldHoverId = routeHoverId;
    toldHoverTileX = routeHoverTileX, toldHoverTileY = routeHoverTileY;
    const int windowX = ControlScreenX(this) - x, windowY = ControlScreenY(this) - y;
    hoverCallback(id, entering ? 0 : 1, 1, px - windowX + x, py - windowY + y, routeHoverId, -1);
  }
  // Both callbacks have had their turn above, so they are hidden while ControlMouseEnter runs and
  // cannot be called by it a second time.
  ControlHoverCallback h = hoverCallback;
  ControlMoveCallback mv = moveCallback;
  hoverCallback = nullptr;
  moveCallback = nullptr;
  ControlMouseEnter(this, px, py, moved, 0);
  hoverCallback = h;
  moveCallback = mv;
}

void MiniMap::Draw() {
  if (!ControlIsVisible(this)) return;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  if (!AnimationPass && mapDrawCallback) mapDrawCallback(id, -1, 0, -1, sx, sy, w, h, 0);
  ControlDebugFrame(this, sx, sy, w, h);
}

void MiniMapViewRect(MiniMap* m, int32_t c[8]) {
  for (int i = 0; i < 8; ++i) c[i] = 0;
  int32_t* view = FindGameViewData();
  if (!view || !g_UiGameHooks.screenToTile) return;
  MapView* mv = reinterpret_cast<MapView*>(view);
  int px = 0, py = 0;
  g_UiGameHooks.screenToTile(mv, 0, 0, &px, &py, 0);
  // The corners are measured with the view's origin at 0, so the footprint's shape does not depend
  // on the scroll position; the scroll is added at the end as mx and my. The origin is live view
  // state and must be put back before any return.
  const int32_t ox = view[kViewWordOriginX], oy = view[kViewWordOriginY];
  view[kViewWordOriginX] = view[kViewWordOriginY] = 0;
  int tlx = 0, tly = 0, trx = 0, try_ = 0, blx = 0, bly = 0;
  g_UiGameHooks.screenToTile(mv, 0, 0, &tlx, &tly, 0);
  g_UiGameHooks.screenToTile(mv, view[kViewWordWidth] - 1, 0, &trx, &try_, 0);
  g_UiGameHooks.screenToTile(mv, 0, view[kViewWordHeight] - 1, &blx, &bly, 0);
  view[kViewWordOriginX] = ox;
  view[kViewWordOriginY] = oy;
  const float size = MapW() > MapH() ? MapW() : MapH();
  if (size <= 0) return;
  const float sxf = static_cast<float>(m->w) / size, syf = static_cast<float>(m->h) / size;
  // Pixel of cell 0: at 2 pixels per cell an originY of -20 puts it 40 pixels below the control's
  // top.
  const int baseX = ControlScreenX(m) + Trunc(-m->originX * sxf);
  const int baseY = ControlScreenY(m) + Trunc(-m->originY * syf);
  c[0] = baseX + Trunc(static_cast<float>(tlx) * sxf);
  c[2] = baseX + Trunc(static_cast<float>(trx) * sxf);
  c[6] = baseX + Trunc(static_cast<float>(blx) * sxf);
  c[1] = baseY + Trunc(static_cast<float>(tly) * syf);
  // Each height is taken from the horizontal distance, which makes the sides run at 45 degrees,
  // and the fourth corner closes the parallelogram. TL (10, 50), TR (40, 20) and BL (30, 70) give
  // BR (60, 40).
  const int dTr = c[0] > c[2] ? c[0] - c[2] : c[2] - c[0];
  const int dBl = c[0] > c[6] ? c[0] - c[6] : c[6] - c[0];
  c[3] = c[1] + (try_ > tly ? dTr : -dTr);
  c[7] = c[1] + (bly > tly ? dBl : -dBl);
  c[4] = c[2] + c[6] - c[0];
  c[5] = c[3] + c[7] - c[1];
  const int mx = Trunc(static_cast<float>(px - tlx) * sxf), my = Trunc(static_cast<float>(py - tly) * syf);
  for (int i = 0; i < 8; i += 2) {
    c[i] += mx;
    c[i + 1] += my;
  }
}

void MiniMapInvalidateViewRect(MiniMap* m) {
  int32_t c[8];
  MiniMapViewRect(m, c);
  int x0 = c[0], y0 = c[1], x1 = c[0], y1 = c[1];
  for (int i = 2; i < 8; i += 2) {
    if (c[i] < x0) x0 = c[i];
    if (c[i] > x1) x1 = c[i];
    if (c[i + 1] < y0) y0 = c[i + 1];
    if (c[i + 1] > y1) y1 = c[i + 1];
  }
  UiAddDirtyRect(x0, y0, x1, y1, 0);
}
