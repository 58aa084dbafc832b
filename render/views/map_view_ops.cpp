// Creating, destroying, turning, zooming, scrolling and resizing map views.
// Moves only mark the view dirty: the next paint reclassifies its tiles.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "engine/draw/bitmap.h"
#include "render/caches/visibility.h"
#include "render/tile_screen.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/state/game_data_access.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_autotile.h"
#include "platform/backend/backend.h"

// Both times are in backend ticks and are set by MarkMoved when the main view moves.
uint32_t LastViewMoveTime = 0;
uint32_t AmbientNextUpdate = 0;
MapView* g_MapViewList = nullptr;
int32_t OverlayFontUsers = 0;
uint32_t FollowedTrain = 0;
// Run after the in-use flags of the rotations have been updated; null skips the step.
void (*MapViewRotationImages)() = LoadRotationImageSets;

namespace {
constexpr int32_t kOverviewControl = 269;
constexpr int32_t kSmallViewControl = 254;
constexpr int kSlowMachineSetting = 17;

MapView* MainView() {
  int32_t* data = FindGameViewData();
  return data ? MapViewOfData(data) : nullptr;
}
bool IsMain(MapView* view) { return view && view == MainView(); }

void InvalidateOverview() {
  if (Control* c = UiFindControl(kOverviewControl)) ControlInvalidate(c);
}

void AllDirty(MapView* view) { InvalidateViewRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, view); }

// Each move sets the due time anew, so moves arriving faster than every 400 ms (600 with the
// setting on) keep pushing the ambient update back.
void MarkMoved() {
  const uint32_t now = BackendGetTicks();
  LastViewMoveTime = now;
  AmbientNextUpdate = now + (GameSettingsWord(kSlowMachineSetting) ? 600 : 400);
}

// A rotation is in use while at least one listed view has it. Call this after the list or a view's
// rotation has changed, because it reads both as they stand.
void UpdateRotationsInUse() {
  for (int r = 0; r < 4; ++r) {
    bool used = false;
    for (MapView* v = g_MapViewList; v; v = v->next) used = used || (v->rotation & 3) == r;
    StandInSetRotationInUse(r, used);
  }
  if (MapViewRotationImages) MapViewRotationImages();
}

// Half sizes used to keep the centre: the main view of the 1024-wide screen
// at 508 rows centres on its upper 487 rows (the rest lies under the panel).
void HalfSizes(MapView* view, int32_t* w2, int32_t* h2) {
  *w2 = view->width >> 1;
  *h2 = (IsMain(view) && ScreenBitmap.width == 1024 && view->height == 508) ? 487 / 2 : view->height >> 1;
}
}  // namespace

int32_t MapViewLabelFontNumber(int32_t zoom) { return zoom == 5 ? 2 : zoom == 6 ? 3 : zoom == 7 ? 4 : 1; }
int32_t MapViewOverlayFontNumber(int32_t zoom) { return zoom == 5 ? 1 : zoom == 6 ? 2 : zoom == 7 ? 3 : 1; }

void MapViewSelectFonts(MapView* view) {
  // The new font is loaded before the old one is released, so a font that serves both zooms
  // (number 1 for zooms 3 and 4) is not given up in between.
  Font* font = ResLoadFont(MapViewLabelFontNumber(view->zoom));
  ResRelease(view->label_font);
  view->label_font = font;
  MapViewUpdateOverlayFont(view);
}

void MapViewUpdateOverlayFont(MapView* view) {
  // Without users the font becomes null, so the same call both loads and drops it.
  Font* font = OverlayFontUsers > 0 ? ResLoadFont(MapViewOverlayFontNumber(view->zoom)) : nullptr;
  ResRelease(view->overlay_font);
  view->overlay_font = font;
}

void MapViewOverlayFontsAcquire() {
  // Only the first user loads the fonts; a view created later gets its own through
  // MapViewSelectFonts.
  if (++OverlayFontUsers == 1)
    for (MapView* v = g_MapViewList; v; v = v->next) MapViewUpdateOverlayFont(v);
}

void MapViewOverlayFontsRelease() {
  // A release without a matching acquire is ignored, so the count cannot drop below 0 here.
  if (OverlayFontUsers <= 0) return;
  if (--OverlayFontUsers == 0)
    for (MapView* v = g_MapViewList; v; v = v->next) MapViewUpdateOverlayFont(v);
}

// One view may be shown by several controls, so the controls of every window are searched and each
// match is redrawn.
void MapViewNotifyControls(MapView* view) {
  for (Window* w = WindowListBottom; w; w = w->next)
    for (Control* c = w->firstControl; c; c = c->next)
      if (c->type == 16 && GameViewData(c) == reinterpret_cast<int32_t*>(view)) ControlInvalidate(c);
}

namespace {
// Cells each view's class buffer was made for: a new world of another size
// gets a new buffer before the view is classified again.
std::unordered_map<const MapView*, size_t> g_TileClassCells;
size_t MapCells() { return static_cast<size_t>(g_MapWidth > 0 ? g_MapWidth : 0) * (g_MapHeight > 0 ? g_MapHeight : 0); }
}  // namespace

bool MapViewFitTileClasses(MapView* view) {
  const size_t cells = MapCells();
  auto it = g_TileClassCells.find(view);
  // A buffer this module did not make (a view set up by hand) is the owner's.
  if (it == g_TileClassCells.end() && view->created != 1 && view->tile_classes) return true;
  // Only the number of cells is compared: going from 128 by 256 to 256 by 128 keeps the buffer,
  // which is still large enough.
  if (view->tile_classes && it != g_TileClassCells.end() && it->second == cells) return true;
  std::free(view->tile_classes);
  view->tile_classes = cells ? static_cast<uint8_t*>(std::calloc(cells, 1)) : nullptr;
  // An empty map or a failed allocation is recorded as 0 cells with a null buffer, so the next
  // call tries again.
  g_TileClassCells[view] = view->tile_classes ? cells : 0;
  return view->tile_classes != nullptr;
}

// The caller sets zoom, rotation, origin and size beforehand. The links and the buffer pointer are
// overwritten without being released, so the view must not be in the list already.
void MapViewCreate(MapView* view) {
  if (!view) return;
  PackPushPosition();
  view->dirty = 0;
  view->prev = view->next = nullptr;
  view->label_font = nullptr;
  view->created = 1;
  view->tile_classes = nullptr;
  MapViewFitTileClasses(view);
  // Without its class buffer a view paints background only.
  view->visible_x0 = 1, view->visible_x1 = 0, view->visible_y0 = 1, view->visible_y1 = 0;
  AllDirty(view);
  MapViewNotifyControls(view);
  if (!g_MapViewList) {
    g_MapViewList = view;
  } else {
    MapView* tail = g_MapViewList;
    while (tail->next) tail = tail->next;
    tail->next = view;
    view->prev = tail;
  }
  // The view must be linked by now, or its rotation would not be counted as used.
  UpdateRotationsInUse();
  MapViewSelectFonts(view);
  PackPopPosition();
}

void MapViewDestroy(MapView* view) {
  // Clearing created makes a second destroy of the same view do nothing.
  if (!view || view->created != 1) return;
  view->created = 0;
  if (view->prev) view->prev->next = view->next;
  if (view->next) view->next->prev = view->prev;
  if (g_MapViewList == view) g_MapViewList = view->next;
  view->prev = view->next = nullptr;
  std::free(view->tile_classes);
  view->tile_classes = nullptr;
  g_TileClassCells.erase(view);
  ResRelease(view->label_font);
  ResRelease(view->overlay_font);
  view->label_font = view->overlay_font = nullptr;
  // Done after unlinking, so the view's rotation stays in use only if another view shares it.
  UpdateRotationsInUse();
}

// Zooms about the centre of the view: the centre's distance from the map extent's top left corner
// is scaled and then measured from the corner of the new zoom's extent.
void ZoomViewBy(MapView* view, int32_t d) {
  if (!view || d == 0) return;
  const bool main = IsMain(view);
  if (main) {
    FollowedTrain = 0;
    InvalidateOverview();
  }
  const int32_t z = view->zoom, z2 = z + d;
  // A step that would leave zooms 2..7 is dropped whole, not clamped: from 6, a step of 2 changes
  // nothing.
  if (z2 < 2 || z2 > 7) return;
  const int r = view->rotation & 3;
  int32_t w2, h2;
  HalfSizes(view, &w2, &h2);
  // Each zoom level doubles the scale: 5 to 7 gives 4, 7 to 4 gives 1/8.
  const float f = z2 > z ? static_cast<float>(1 << (z2 - z)) : 1.0f / static_cast<float>(1 << (z - z2));
  const float cx = static_cast<float>(view->origin_x + w2), cy = static_cast<float>(view->origin_y + h2);
  const ViewExtent& a = g_MapViewExtents[z][r];
  const ViewExtent& b = g_MapViewExtents[z2][r];
  // With half width 50, origin 0 and left edges -100 and -200, doubling takes the centre from 50
  // to (50 + 100) * 2 - 200 = 100, so the origin becomes 50.
  view->origin_x = static_cast<int32_t>((cx - a.minX) * f + b.minX) - w2;
  view->origin_y = static_cast<int32_t>((cy - a.minY) * f + b.minY) - h2;
  view->zoom = z2;
  AllDirty(view);
  MapViewNotifyControls(view);
  if (main) MarkMoved();
  MapViewSelectFonts(view);
}

void ZoomViewTo(MapView* view, int32_t z) {
  if (view) ZoomViewBy(view, z - view->zoom);
}

// Turns about the ground at the view's centre. The turn itself is done on the flat map, so the
// height of the centre cell is taken out of the origin before it and put back after it.
void RotateViewBy(MapView* view, int32_t d) {
  if (!view || d == 0) return;
  // Brings any turn, negative too, to 0..3: -1 becomes 3 and -5 also becomes 3.
  const int u = ((d % 4) + 4) & 3;
  if (u == 0) return;
  const int r = view->rotation & 3, r2 = (r + u) & 3;
  const int32_t z = view->zoom;
  const bool main = IsMain(view);
  if (main) {
    FollowedTrain = 0;
    InvalidateOverview();
  }
  int32_t w2, h2;
  HalfSizes(view, &w2, &h2);
  int32_t hc = 0;
  // The pick uses the view's current rotation, so it must come before the turn. Without render
  // buffers or a cell under the centre the height counts as 0.
  if (RenderBuffersExist(r)) {
    int32_t tx, ty;
    if (ScreenToTileFine(view, w2, h2, &tx, &ty) && MapCellOnMap(tx, ty))
      hc = g_VertexHeights[MapVertexIndex(tx, ty)].height;
  }
  // Heights are in pixels of zoom 6: a height of 40 shifts the view by 80 at zoom 7 and by 10 at
  // zoom 4.
  const float q = z >= 6 ? static_cast<float>(1 << (z - 6)) : 1.0f / static_cast<float>(1 << (6 - z));
  view->origin_y = static_cast<int32_t>(static_cast<float>(view->origin_y) + static_cast<float>(hc) * q);
  const ViewExtent& a = g_MapViewExtents[z][r];
  const ViewExtent& b = g_MapViewExtents[z][r2];
  // The flat map is drawn twice as wide as high, so y is doubled to share the scale of x; a
  // quarter turn can then simply swap the two distances.
  const int32_t ry2 = 2 * (view->origin_y + h2 - a.minY);
  const int32_t rx = view->origin_x + w2 - a.minX;
  int32_t x, y2;
  // With one quarter turn the top of the map goes to the left and its left to the bottom; with
  // three, the top goes to the right and the left to the top. Two turns mirror both axes.
  if (u == 1) {
    x = b.minX + ry2, y2 = 2 * b.maxY - rx;
  } else if (u == 2) {
    x = b.maxX - rx, y2 = 2 * b.maxY - ry2;
  } else {
    x = b.maxX - ry2, y2 = 2 * b.minY + rx;
  }
  view->origin_x = x - w2;
  view->origin_y = y2 / 2 - h2;
  view->rotation = r2;
  view->origin_y = static_cast<int32_t>(static_cast<float>(view->origin_y) - static_cast<float>(hc) * q);
  AllDirty(view);
  UpdateRotationsInUse();
  MapViewNotifyControls(view);
  if (!main) return;
  InvalidateOverview();
  // The small view turns by the same amount, not to the same rotation, so a difference between the
  // two views is kept.
  if (g_ViewNotify.CurrentScreenMode() == 1 && g_ViewNotify.InfoPanelPage() == 2)
    if (Control* small = UiFindControl(kSmallViewControl))
      if (int32_t* data = GameViewData(small)) RotateViewBy(MapViewOfData(data), u);
  MarkMoved();
  if (g_SetCompassControls) g_SetCompassControls(r2);
  if (g_MapCells) UpdateOverlayRotation(0, 0, g_MapWidth - 1, g_MapHeight - 1);
}

void RotateViewTo(MapView* view, int32_t r) {
  // The difference is reduced to quarter turns: going from 3 to 0 is -3, which becomes a single
  // turn.
  if (view) RotateViewBy(view, r - view->rotation);
}

void ScrollViewTo(MapView* view, int x, int y) {
  // An unchanged origin returns early, so it neither drops the followed train nor causes a
  // repaint.
  if (!view || (x == view->origin_x && y == view->origin_y)) return;
  const bool main = IsMain(view);
  if (main) {
    FollowedTrain = 0;
    InvalidateOverview();
  }
  view->origin_x = x;
  view->origin_y = y;
  AllDirty(view);
  MapViewNotifyControls(view);
  if (main) {
    MarkMoved();
    InvalidateOverview();
  }
}

void ScrollViewBy(MapView* view, int dx, int dy) {
  if (view) ScrollViewTo(view, view->origin_x + dx, view->origin_y + dy);
}

// x and y are the view's origin on the projected map, not a place on the screen. Unlike a scroll,
// this leaves the followed train alone.
void SetViewRect(MapView* view, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!view) return;
  const bool main = IsMain(view);
  if (main) InvalidateOverview();
  view->origin_x = x, view->origin_y = y, view->width = width, view->height = height;
  AllDirty(view);
  MapViewNotifyControls(view);
  if (main) MarkMoved();
}

void MapViewToggleFlag(MapView* view) {
  if (!view) return;
  // Swaps 0 and 1, so the flag must hold one of these.
  view->flag = 1 - view->flag;
  AllDirty(view);
  MapViewNotifyControls(view);
}

// Null until a setter is installed; RotateViewBy checks it before calling.
void (*g_SetCompassControls)(int32_t) = nullptr;

// The forms the model calls through its notifications, on a view's data block.
void RotateViewBy(int32_t* viewData, int32_t quarterTurns) {
  if (viewData) RotateViewBy(MapViewOfData(viewData), quarterTurns);
}
void ZoomViewTo(int32_t* viewData, int32_t zoom) {
  if (viewData) ZoomViewTo(MapViewOfData(viewData), zoom);
}
// Works on whichever view is passed; ScrollViewTo itself finds out whether that is the main one.
void ScrollMainViewTo(int32_t* viewData, int32_t x, int32_t y) {
  if (viewData) ScrollViewTo(MapViewOfData(viewData), x, y);
}
