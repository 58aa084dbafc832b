// The overview map: the whole map in miniature inside a mini map control,
// terrain dithered from the noise tiles, tile features (track by owner,
// rivers, ground flags or territory borders), city dots and the main view's
// frame. The route map control paints the same ground under its route.
//
// Every painter writes only inside DrawBounds (and the control's rectangle);
// a scale of 0 or less paints nothing, since the steps divide by it.
#pragma once
#include <cstdint>

struct Bitmap;

constexpr int32_t kOverviewMapControl = 269;
constexpr int32_t kRouteMapControl = 703;

// File-header switches: passed track shows highlighted; territory borders on
// the route map.
constexpr int kHeaderHighlightPassedTrack = 34544;
constexpr int kHeaderTerritoryMode = 34562;

// Paint callback of the mini maps 269 and 703 (installed with message 128).
void PaintMapControl(int id, int a = -1, int b = 0, int c = -1, int x = 0, int y = 0, int w = 0, int h = 0,
                     int d = 0);

// The screen-bitmap painters. Left and top are the control's screen corner,
// right and bottom its far corner; origins are whole tiles, scales 16.16
// pixels per tile.
void MapPaintTerrainScaled(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX,
                           int32_t originY, int32_t scaleX, int32_t scaleY);
void DrawOverviewFeatures(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX,
                          int32_t originY, int32_t scaleX, int32_t scaleY, int territoryMode);
void DrawOverviewCityDots(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t originX,
                          int32_t originY, int32_t scaleX, int32_t scaleY);
void DrawOverviewViewFrame(int32_t controlId);

// The same painters into any bitmap of the screen's format.
void MapPaintTerrainScaledInto(Bitmap* target, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t originX, int32_t originY, int32_t scaleX, int32_t scaleY);
void DrawOverviewFeaturesInto(Bitmap* target, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t originX, int32_t originY, int32_t scaleX, int32_t scaleY, int territoryMode);

// Marks for repainting the pixels that map tiles x0..x1, y0..y1 (inclusive)
// reach on every shown mini map: the world changed them. The rest of each
// map keeps its pixels.
void MiniMapsInvalidateTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// While above 0, nothing is marked: a tool's preview under the pointer is
// no change of the world the mini maps show.
extern int32_t g_MiniMapMarksHeld;

// The saved files' colour preview: what the overview map control shows,
// scaled into 117 x 117 x1r5g5b5 pixels (host order), painted off screen.
// False (pixels untouched) when there is no overview control.
bool PaintOverviewPreview(uint16_t* pixels);
