// Random bytes as a window layout: the reader must refuse what is not a whole
// layout and never read past the bytes; whatever it built is taken down again.
#include <cstddef>
#include <cstdint>

#include "engine/draw/bitmap.h"
#include "ui/windows/win_layout.h"
#include "ui/windows/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool screen = [] {
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 64, 48, 1);
    return true;
  }();
  (void)screen;
  Window window;
  WindowInit(&window);
  const char* problem = nullptr;
  WindowBuildFromLayout(&window, 0, 0, data, size, &problem);
  WindowDeleteControls(&window, 0, 65535, nullptr);
  WindowDestroy(&window, 0);
  return 0;
}
