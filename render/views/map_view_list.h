// Every created map view, the overlay-font users and the moves of a view.
#pragma once
#include <cstdint>

struct MapView;

// Head of the list of created views; new views join at the tail.
extern MapView* g_MapViewList;
// While above 0 the views hold their overlay fonts.
extern int32_t OverlayFontUsers;
// The followed train of the main view (cleared by its moves).
extern uint32_t FollowedTrain;

void MapViewSelectFonts(MapView* view);
void MapViewUpdateOverlayFont(MapView* view);
void MapViewOverlayFontsAcquire();
void MapViewOverlayFontsRelease();
// Font numbers of a zoom: label and overlay.
int32_t MapViewLabelFontNumber(int32_t zoom);
int32_t MapViewOverlayFontNumber(int32_t zoom);

// Gives the view a class buffer of the current map's size (a new world may
// differ from the one it was made for); false when there is none.
bool MapViewFitTileClasses(MapView* view);

void RotateViewBy(MapView* view, int32_t d);
void RotateViewTo(MapView* view, int32_t r);
void ZoomViewBy(MapView* view, int32_t d);
void ZoomViewTo(MapView* view, int32_t z);
void SetViewRect(MapView* view, int32_t x, int32_t y, int32_t width, int32_t height);
void MapViewToggleFlag(MapView* view);
void MapViewNotifyControls(MapView* view);

// The compass buttons of the main screen follow the main view's rotation:
// the main screen installs its setter (none: nothing to set).
extern void (*g_SetCompassControls)(int32_t rotation);
