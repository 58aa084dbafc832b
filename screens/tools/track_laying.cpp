#include "screens/tools/track_laying.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "render/overview/overview_map.h"
#include "render/map_view.h"
#include "screens/dialogs/message_box.h"
#include "screens/main/screen_sounds.h"
#include "screens/tools/build_tools.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/construction_rules.h"
#include "ui/controls/control_base.h"
#include "ui/cursor.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/track/track_build.h"
#include "world/track/track_route.h"
#include "world/track/track_step.h"
#include "world/towns/territory.h"

int32_t g_TrackOptions[3] = {1, 0, 1};
int32_t g_TrackRouteValid = 0;
int32_t g_TrackStraight = 0;
int32_t g_TrackLastPointer[2] = {-1000, -1000};
const int8_t kDirStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int8_t kDirStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

namespace {

constexpr int kCursorTrack = 10, kCursorRefused = 16;
constexpr int32_t kTextNoRoute = 532, kTextBlocked = 3320, kTextParentRights = 2266, kTextNoRights = 2267,
                  kTextNoCashForTrack = 396;
constexpr int32_t kStatusPriority = 2;
constexpr const char* kLayTrackSound = "laytr61m.raw";
// The one-step pieces of line modes 2-5, relative to the view.
constexpr int8_t kStepPairs[4][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}};

int32_t LineMode() { return BuildToolParams[3]; }

bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }

void SetCursorShape(int shape) {
  if (g_UiCursor) CursorSet(g_UiCursor, shape);
}

// The view under the message: its control and map view, and the pointer
// relative to the control; false when the source is no game view.
bool ViewOf(const UiMessage* msg, Control** control, MapView** view, int* px, int* py) {
  Control* c = FindGameView();
  if (!c || !c->window) return false;
  *control = c;
  *view = reinterpret_cast<MapView*>(FindGameViewData());
  *px = msg->x - c->window->x - c->x;
  *py = msg->y - c->window->y - c->y;
  return *view != nullptr;
}

// The full-resolution point of a view point, as the direction tests take it.
void FullPoint(const MapView* view, int px, int py, int* fx, int* fy) {
  const int shift = 7 - view->zoom;
  *fx = (px + view->origin_x) * (1 << (shift > 0 ? shift : 0));
  *fy = (py + view->origin_y) * (1 << (shift > 0 ? shift : 0));
}

// The one-step pair of the line mode for the view's rotation.
void StepPair(const MapView* view, int32_t* sx, int32_t* sy) {
  const int index = (((LineMode() + 2 * (view->rotation & 1) - 2) * 2) & 6) / 2;
  *sx = kStepPairs[index][0];
  *sy = kStepPairs[index][1];
}

// A one-step end from the anchor: components that would leave the map are
// turned round, a river cell is stepped over once.
void OneStepEnd(const MapView* view, int32_t* sx, int32_t* sy) {
  StepPair(view, sx, sy);
  if (!OnMap(TrackDrag.anchorX + *sx, TrackDrag.anchorY)) *sx = -*sx;
  if (!OnMap(TrackDrag.anchorX, TrackDrag.anchorY + *sy)) *sy = -*sy;
  TrackDrag.endX = TrackDrag.anchorX + *sx;
  TrackDrag.endY = TrackDrag.anchorY + *sy;
  if (const MapCell* c = MapCellOnMap(TrackDrag.endX, TrackDrag.endY))
    if (c->b1 & 1) TrackDrag.endX += *sx, TrackDrag.endY += *sy;
}

int32_t DryRun(int straight) {
  g_TrackStraight = straight;
  g_TrackRouteValid = RequestBuildTrack(g_CurrentCompanyId, TrackDrag.anchorX, TrackDrag.anchorY, TrackDrag.endX,
                                        TrackDrag.endY, -1, -1, 1, g_TrackOptions[0], g_TrackOptions[1],
                                        g_TrackOptions[2], straight);
  return g_TrackRouteValid;
}

// The parent territory named when the company has no rights in the cell's
// own territory; 0 when none.
int32_t ParentTerritoryWithoutRights(int32_t x, int32_t y) {
  const MapCell* c = MapCellOnMap(x, y);
  if (!c || TrackMayBuildAt(g_CurrentCompanyId, x, y)) return 0;
  const Territory* t = LiveTerritory(c->territory);
  return t ? static_cast<int32_t>(t->parent) : 0;
}

void RefusalText(int32_t parent, bool hover) {
  char text[512];
  if (const Territory* p = parent ? LiveTerritory(static_cast<uint32_t>(parent)) : nullptr) {
    FormatText(text, sizeof text, GetText(kTextParentRights), p->name);
  } else if (!hover || TrackMayBuildAt(g_CurrentCompanyId, TrackDrag.anchorX, TrackDrag.anchorY) ||
             TrackMayBuildAt(g_CurrentCompanyId, TrackDrag.endX, TrackDrag.endY)) {
    FormatText(text, sizeof text, GetText(TrackAllowanceExceeded ? kTextBlocked : kTextNoRoute));
  } else {
    FormatText(text, sizeof text, GetText(kTextNoRights));
  }
  UiSetStatusText(text, kStatusPriority, 0, hover ? 0 : 1, 1);
}

}  // namespace

void SnapTrackLine(int32_t ax, int32_t ay, int32_t* ex, int32_t* ey) {
  const int32_t dx = *ex - ax, dy = *ey - ay;
  // The line's angle from the vertical, in whole degrees (57.3 a radian),
  // snaps straight at 22 and below or 68 and above. Compared as the slope
  // against the tangents of 23 and 68 of those degrees, which gives the same
  // answer for every whole-cell line without the C library's arc tangent
  // (which traps in the big-endian build's static library under emulation).
  constexpr double kTanBelowDiagonal = 0.4244399218265584;  // tan(23 / 57.3)
  constexpr double kTanAboveDiagonal = 2.474464052234155;   // tan(68 / 57.3)
  const double slope = dy == 0 ? 0.0 : static_cast<double>(std::abs(dx)) / std::abs(dy);
  if (slope < kTanBelowDiagonal || slope >= kTanAboveDiagonal) {
    if (std::abs(dx) > std::abs(dy))
      *ey = ay;
    else
      *ex = ax;
    return;
  }
  const int32_t m = std::min(std::abs(dx), std::abs(dy));
  *ex = ax + (dx > 0 ? m : -m);
  *ey = ay + (dy > 0 ? m : -m);
}

void TrackToolHover(UiMessage* msg) {
  Control* control = nullptr;
  MapView* view = nullptr;
  int px = 0, py = 0;
  if (!ViewOf(msg, &control, &view, &px, &py)) return;
  // Pointer moves within a few pixels do nothing: a dry run is a route search.
  int t = 12 >> (7 - view->zoom);
  if (LineMode() > 1) t = static_cast<int>(t * 0.6);
  if (t < 2) t = 2;
  const bool rebuild = g_TrackPreviewRebuild == -1;
  g_TrackPreviewRebuild = 0;
  if (!rebuild && std::abs(msg->x - g_TrackLastPointer[0]) + std::abs(msg->y - g_TrackLastPointer[1]) <= t) return;
  g_TrackLastPointer[0] = msg->x;
  g_TrackLastPointer[1] = msg->y;
  if (TrackDragActive) {
    if (rebuild) TrackDrag.endDir = -1;  // the preview went with a command: lay it again
    return DragTrackLine(msg);
  }

  int32_t x = 0, y = 0;
  if (!ToolCellAt(msg, &x, &y)) return CancelToolPreview();
  int fx = 0, fy = 0;
  FullPoint(view, px, py, &fx, &fy);
  const int32_t d = PickFreeDirection(g_CurrentCompanyId, view, x, y, fx, fy);
  if (!rebuild && g_TrackRouteValid && g_TrackPreviewShown && d == TrackDrag.anchorDir && x == TrackDrag.anchorX &&
      y == TrackDrag.anchorY)
    return;
  ++RepaintHoldCount;
  // The one-cell preview under the pointer is no change of the world the
  // mini maps show: they are left as they are.
  ++g_MiniMapMarksHeld;
  TrackDrag.anchorX = x, TrackDrag.anchorY = y, TrackDrag.anchorDir = d;
  TrackDrag.endX = x + kDirStepX[d & 7], TrackDrag.endY = y + kDirStepY[d & 7];
  int32_t sx = 0, sy = 0;
  bool pair = false;
  if (LineMode() > 1) {
    OneStepEnd(view, &sx, &sy);
    pair = true;
  }
  bool ok = false;
  int32_t parent = 0;
  for (;;) {
    if (!OnMap(TrackDrag.anchorX, TrackDrag.anchorY) || !OnMap(TrackDrag.endX, TrackDrag.endY)) break;
    TrackAllowanceExceeded = 0;
    if (DryRun(LineMode() == 1 ? 1 : 0)) {
      ok = true;
      break;
    }
    if (pair) {
      TrackDrag.endX += sx, TrackDrag.endY += sy;
      pair = false;
      continue;
    }
    parent = ParentTerritoryWithoutRights(TrackDrag.anchorX, TrackDrag.anchorY);
    break;
  }
  if (ok) {
    SetCursorShape(kCursorTrack);
  } else {
    g_TrackRouteValid = 0;
    SetCursorShape(kCursorRefused);
    RefusalText(parent, true);
  }
  --g_MiniMapMarksHeld;
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  GameTickInModal(3000);
}

void StartTrackDrag(UiMessage* msg) {
  int32_t x = 0, y = 0;
  if (!ToolCellAt(msg, &x, &y)) return;
  TrackDragActive = 1;
  TrackDrag.anchorX = x, TrackDrag.anchorY = y;
  TrackDrag.endX = -1;
  UiMessage move = *msg;
  move.code = 6;
  DragTrackLine(&move);
}

void DragTrackLine(UiMessage* msg) {
  Control* control = nullptr;
  MapView* view = nullptr;
  int px = 0, py = 0;
  int32_t ex = 0, ey = 0;
  const bool inside = ViewOf(msg, &control, &view, &px, &py) && px >= 0 && py >= 0 && px < control->w &&
                      py < control->h;
  if (!inside || !ToolCellAt(msg, &ex, &ey)) {
    if (TrackDrag.endX != -1) {
      CancelToolPreview();
      SetCursorShape(kCursorRefused);
      TrackDrag.endX = -1;
      g_TrackRouteValid = 0;
    }
    return;
  }
  int fx = 0, fy = 0;
  FullPoint(view, px, py, &fx, &fy);
  const int32_t ed = g_ViewNotify.ScreenPointDirection(view, ex, ey, fx, fy);
  if (LineMode() == 1) SnapTrackLine(TrackDrag.anchorX, TrackDrag.anchorY, &ex, &ey);
  // The end this drag had before this move (x -1 after a press): the
  // one-step end below is written over it.
  const int32_t lastX = TrackDrag.endX, lastY = TrackDrag.endY;
  int32_t sx = 0, sy = 0;
  bool pair = false;
  if (LineMode() > 1) {
    OneStepEnd(view, &sx, &sy);
    ex = TrackDrag.endX, ey = TrackDrag.endY;
    pair = true;
  }
  if (ex == lastX && ey == lastY && ed == TrackDrag.endDir) return;
  TrackDrag.endX = ex, TrackDrag.endY = ey, TrackDrag.endDir = ed;
  if (ex == TrackDrag.anchorX && ey == TrackDrag.anchorY) {
    TrackDrag.endDir = TrackDrag.anchorDir;
    TrackDrag.endX = TrackDrag.anchorX + kDirStepX[TrackDrag.anchorDir & 7];
    TrackDrag.endY = TrackDrag.anchorY + kDirStepY[TrackDrag.anchorDir & 7];
  }
  ++RepaintHoldCount;
  bool ok = false;
  for (;;) {
    TrackAllowanceExceeded = 0;
    if (DryRun(LineMode() >= 1 ? 1 : 0)) {
      ok = true;
      break;
    }
    if (!pair) break;
    TrackDrag.endX += sx, TrackDrag.endY += sy;
    pair = false;
  }
  if (ok) {
    SetCursorShape(kCursorTrack);
  } else {
    SetCursorShape(kCursorRefused);
    RefusalText(ParentTerritoryWithoutRights(TrackDrag.endX, TrackDrag.endY), false);
  }
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  GameTickInModal(3000);
}

void TrackLaidSound() {
  StopScreenSound(kLayTrackSound);
  PlayScreenSound(kLayTrackSound);
}

void ConfirmLayTrack(UiMessage*) {
  if (TrackDrag.endX == -1 || !g_TrackRouteValid) {
    TrackDragActive = 0;
    return;
  }
  // The executor prices the build again and asks the same.
  if (!ConstructionAffordable(g_CurrentCompanyId, g_TrackLastQuotedCost)) {
    ShowMessageBox(GetText(kTextNoCashForTrack), 1);
    TrackDragActive = 0;
    ClearTrackPreview(1, 1);
    g_TrackRouteValid = 0;
    return;
  }
  ++RepaintHoldCount;
  TrackDragActive = 0;
  RequestBuildTrack(g_CurrentCompanyId, TrackDrag.anchorX, TrackDrag.anchorY, TrackDrag.endX, TrackDrag.endY, -1, -1,
                    0, g_TrackOptions[0], g_TrackOptions[1], g_TrackOptions[2], g_TrackStraight);
  g_TrackRouteValid = 0;
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}
