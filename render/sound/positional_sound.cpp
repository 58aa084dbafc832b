/*
 * Rates how loud a map sound is for the player by its distance from the centre of the main view.
 * The centre is first picked over the terrain and, where no cell is hit there, on the flat map.
 * Volume then falls linearly from the zoom's maximum at the centre to 0 at the hearing range.
 */
#include "render/sound/positional_sound.h"

#include "engine/draw/bitmap.h"
#include "platform/core/strutil.h"
#include "render/map_view.h"
#include "render/tile_screen.h"
#include "ui/ui_manager.h"

void ZoomHearing(int32_t zoom, int32_t* range, int32_t* maxVolume) {
  static const int32_t kMaxVolume[6] = {13, 23, 35, 50, 70, 100};  // zoom 2..7
  // Zoom 4 gives range 80 and volume 35.
  if (zoom < 3 || zoom > 7) zoom = 2;
  *range = 10 << (7 - zoom);
  *maxVolume = kMaxVolume[zoom - 2];
}

bool ViewCentreTile(int32_t* x, int32_t* y, int32_t* range, int32_t* maxVolume) {
  int32_t* data = FindGameViewData();
  if (!data) return false;
  MapView* view = MapViewOfData(data);
  ZoomHearing(view->zoom, range, maxVolume);
  int height = view->height;
  // The main view of the 1024-wide screen is drawn 508 high but seen 487.
  if (ScreenBitmap.width == 1024 && height == 508) height = 487;
  int cx = -1, cy = -1;
  // The flat cell is taken even when it lies off the map.
  if (!ScreenToTileFine(view, view->width / 2, height / 2, &cx, &cy) || cx < 0)
    ScreenToTileFlat(view, view->width / 2, height / 2, &cx, &cy);
  *x = cx;
  *y = cy;
  return true;
}

int32_t SoundVolumeFrom(int32_t cx, int32_t cy, int32_t range, int32_t maxVolume, int32_t x, int32_t y) {
  const float d = DistanceF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cx), static_cast<float>(cy));
  return static_cast<int32_t>(static_cast<float>(maxVolume) * (1.0f - d / static_cast<float>(range)));
}

int32_t GetSoundVolumeAt(int32_t x, int32_t y) {
  int32_t cx, cy, range, maxVolume;
  if (!ViewCentreTile(&cx, &cy, &range, &maxVolume)) return -1;
  return SoundVolumeFrom(cx, cy, range, maxVolume, x, y);
}
