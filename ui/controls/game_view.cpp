/*
 * Runs a map view inside a control by handing its data block to the game's hooks. The game's side
 * of the view is made on loading or when first needed, and released on destruction or, for one
 * style, on hiding. Painting goes straight to the screen, while GameViewRedraw paints in measuring
 * mode to learn which area must become dirty.
 */
#include "ui/controls/game_view.h"

#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_events.h"
#include "scenario/settings.h"
#include "ui/control.h"
#include "ui/controls/control_draw.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

const int8_t kEdgeStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int8_t kEdgeStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

namespace {
constexpr uint32_t kStyleReleaseHidden = 4;
constexpr uint32_t kStyleDarkened = 8;

// Does nothing once created is set, so the drawing paths can call it each time. The size words are
// filled before the hook runs, and a later change of w or h is not copied while the view stays
// created.
void Create(GameView* v) {
  if (v->created) return;
  v->created = 1;
  v->data[kViewWordWidth] = v->w;
  v->data[kViewWordHeight] = v->h;
  if (g_UiGameHooks.viewCreate) g_UiGameHooks.viewCreate(v->View());
}

void Release(GameView* v) {
  if (!v->created) return;
  v->created = 0;
  if (g_UiGameHooks.viewDestroy) g_UiGameHooks.viewDestroy(v->View());
}
}  // namespace

bool EdgeScrollingAllowed() { return g_GameSettings && g_GameSettings->edgeScroll != 0; }

GameView::GameView() {
  std::memset(data, 0, sizeof data);
  // These follow the memset, which would wipe them.
  data[kViewWordZoom] = 5;
  data[kViewWordRotation] = 1;
}

Control* GameViewLoad(const uint8_t* r, uint32_t size, const char*) {
  if (size < kControlDescBytes) return nullptr;
  GameView* v = new GameView();
  ControlLoadCommon(v, r);
  // Needs w and h, so the common fields must be loaded first.
  Create(v);
  return v;
}

GameView* GameViewCreate(GameView* v, const ControlDesc* d) {
  if (!v) v = new GameView();
  ControlConstruct(v, d);
  // Set whatever the desc says, because GameViewData and GameViewRedraw refuse other types. The
  // game's view is not made here but at the first draw.
  v->type = kControlGameView;
  return v;
}

void GameView::Destroy(int flags) {
  if (CachedGameView == this) CachedGameView = nullptr;
  // Must precede ControlDestroy, which may delete the object whose data the hook receives.
  Release(this);
  ControlDestroy(this, flags);
}

int GameView::HandleMessage(UiMessage* m) { return ControlHandleMessage(this, m); }

void GameView::Draw() {
  if (!ControlIsVisible(this)) return;
  // Brings back a view that OnStateChange released while it was hidden.
  Create(this);
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  if (g_UiGameHooks.viewPaint) g_UiGameHooks.viewPaint(View(), &ScreenBitmap, sx, sy, 0, 0, 9999, 9999);
  // Shading remaps pixels already on the screen, so it follows the paint and is left out when only
  // measuring.
  if (!MeasureMode && (style & kStyleDarkened) && GlobalShadeTables[4])
    RemapRect(&ScreenBitmap, GlobalShadeTables[4], sx, sy, sx + w - 1, sy + h - 1);
}

void GameView::OnStateChange() {
  if ((style & kStyleReleaseHidden) && !ControlIsVisible(this)) Release(this);
}

void GameView::RepeatAction(int action, int direction, int) {
  if (!(BackendGetAppState() & kBackendAppMouseFocus)) return;
  if (action != 1 || direction < 0 || direction > 7 || !EdgeScrollingAllowed()) return;
  const bool diagonal = direction % 2 == 1;
  const int dx = 100 * kEdgeStepX[direction];
  // Odd directions are diagonal and move half as far vertically: direction 1 gives (100, -50),
  // direction 2 gives (100, 0).
  const int dy = diagonal ? 100 * kEdgeStepY[direction] / 2 : 100 * kEdgeStepY[direction];
  if (g_UiGameHooks.viewScrollBy) g_UiGameHooks.viewScrollBy(View(), dx, dy);
  ViewScrolled = 1;
  RepaintRequested = 1;
}

int32_t* GameViewData(Control* c) {
  if (!c || c->type != kControlGameView) return nullptr;
  return static_cast<GameView*>(c)->data;
}

void GameViewRedraw(Control* c, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // A fully dirty control needs no further area added.
  if (!c || c->type != kControlGameView || !ControlIsVisible(c) || ControlIsFullyDirty(c)) return;
  GameView* v = static_cast<GameView*>(c);
  // An x0 of -1 asks for the whole view; outside an animation pass that is a plain Invalidate,
  // with no measuring.
  if (!AnimationPass && x0 == -1) {
    v->Invalidate();
    return;
  }
  Create(v);
  if (x0 == -1) {
    x0 = y0 = 0;
    x1 = y1 = 9999;
  }
  // The old mode is kept and put back, so a call made during a measuring pass does not end it.
  const uint32_t measure = MeasureMode;
  MeasureMode = 1;
  ResetDirtyRect();
  if (g_UiGameHooks.viewPaint)
    g_UiGameHooks.viewPaint(v->View(), &ScreenBitmap, ControlScreenX(v), ControlScreenY(v), x0, y0, x1, y1);
  // Corners are inclusive, so equal ones still make one pixel; inverted ones mean nothing was
  // drawn and add no area.
  if (DrawBounds.x1 >= DrawBounds.x0 && DrawBounds.y1 >= DrawBounds.y0)
    UiAddDirtyRect(DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1, 0);
  MeasureMode = measure;
}
