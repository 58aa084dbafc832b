// The window manager: start and stop of the UI, taking and routing messages,
// and the hooks the game installs.
#pragma once
#include <cstdint>
#include "ui/ui_message.h"
#include "ui/ui_repaint.h"

struct MapView;
struct Control;
struct Bitmap;

struct UiGameHooks {
  void (*viewPaint)(MapView* view, Bitmap* target, int screenX, int screenY, int x0, int y0, int x1, int y1);
  int (*rightClickFirst)(int x, int y, int controlId);
  void (*rightClickSecond)(int x, int y, const char* helpText);
  void (*viewDestroy)(MapView* view);
  void (*viewCreate)(MapView* view);
  void (*viewScrollBy)(MapView* view, int x, int y);
  void (*viewScrollTo)(MapView* view, int x, int y);
  void (*viewInvalidate)(MapView* view, const int* rect);
  int (*screenToTile)(MapView* view, int x, int y, int* cellX, int* cellY, int fine);
  void (*tileToScreen)(MapView* view, int cellX, int cellY, int subX, int subY, int* screenX, int* screenY);
  int (*defaultHandler)(UiMessage* msg);  // 0 consumed, 1 not
  void (*idle)();
};
extern UiGameHooks g_UiGameHooks;

// Id of the main map view control, which FindGameView looks for.
extern int CurrentViewId;
// Number of modal loops running.
extern int32_t ModalDepth;

// The control with that id, searching the open windows from the top down;
// null when none has it.
Control* UiFindControl(int32_t id);
// The main map view control; null when there is none.
Control* FindGameView();
// The main map view's data block (mode, zoom, centre x, centre y, width,
// height, rotation), or null when there is none.
int32_t* FindGameViewData();
// Stand-in control for tests until game view controls exist: the data block
// that FindGameViewData answers when no main view control has one.
void UiStandInSetMainView(int32_t* viewData);
// Draws every shown window's controls, bottom to top.
void UiRedrawAllWindows();
// Redraws every visible game view whole and adds the areas to the dirty list.
void UiRedrawViews();
// The main map view's screen rectangle (x, y, width, height), or null.
const int32_t* FindGameViewScreenRect();

void UiInit();
void UiShutdown();
UiMessage UiGetMessage();
int UiRouteMessage(UiMessage* msg);
int UiDispatchMessage(UiMessage* msg);
void UiIdle();
