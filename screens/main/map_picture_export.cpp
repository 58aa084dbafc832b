#include "screens/main/map_picture_export.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/draw/bitmap.h"
#include "engine/pcx/pcx_save.h"
#include "ui/controls/control_base.h"
#include "ui/controls/control_draw.h"
#include "ui/ui_manager.h"

namespace {
constexpr int32_t kMainView = 253;
}

int ExportMapPicture() {
  const Control* view = UiFindControl(kMainView);
  if (!view || !view->window || !ControlIsVisible(view) || !ScreenBitmap.pixels) return 1;
  UiUpdateScreen(1, 0);  // the view painted as it stands
  // The view's rectangle on the screen: a view partly off the screen gives
  // its shown part.
  const int sw = static_cast<int>(ScreenBitmap.width), sh = static_cast<int>(ScreenBitmap.height);
  int x0 = ControlScreenX(view), y0 = ControlScreenY(view);
  int x1 = x0 + view->w, y1 = y0 + view->h;
  x0 = x0 < 0 ? 0 : x0, y0 = y0 < 0 ? 0 : y0;
  x1 = x1 > sw ? sw : x1, y1 = y1 > sh ? sh : y1;
  if (x1 <= x0 || y1 <= y0) return 1;
  // An off-screen copy whose rows are exactly the picture's width.
  const size_t bytes = BitmapIs8Bit(&ScreenBitmap) ? 1 : 2;
  const size_t w = static_cast<size_t>(x1 - x0), h = static_cast<size_t>(y1 - y0);
  std::vector<uint8_t> picture(w * h * bytes);
  const uint8_t* screen = static_cast<const uint8_t*>(ScreenBitmap.pixels);
  for (size_t row = 0; row < h; ++row)
    std::memcpy(&picture[row * w * bytes],
                screen + ((static_cast<size_t>(y0) + row) * static_cast<size_t>(sw) + static_cast<size_t>(x0)) * bytes,
                w * bytes);
  char name[260];
  ScreenshotName(name, sizeof name, 1);
  return SavePcx(name, picture.data(), 1, 0, 0, static_cast<int>(w), static_cast<int>(h));
}
