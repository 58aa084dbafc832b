// Screenshot names: a rolling number 000 to 999 in language text 10 (16-bit)
// or 11 (8-bit).
#include <cstdio>

#include "engine/draw/bitmap.h"
#include "engine/pcx/pcx_save.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "ui/ui_manager.h"

namespace {
uint32_t g_ScreenshotCounter = 0;
}

void ScreenshotName(char* dest, int size, int deep) {
  if (!dest || size <= 0) return;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(g_ScreenshotCounter % 1000));
  ++g_ScreenshotCounter;
  CopyBounded(dest, GetText(deep ? 10 : 11), static_cast<size_t>(size) - 1);
  StrReplace(dest, static_cast<size_t>(size), "%1", digits, 0);
}

// The whole screen, under the next number without a picture: the numbers
// start again at 000 in every run, and the pictures of earlier runs stay.
// With all 1000 taken the last number tried is written over. A file that
// cannot be written is left unwritten, its number used.
void ScreenshotSavePcx(int deep) {
  char name[260];
  for (int tries = 0; tries < 1000; ++tries) {
    ScreenshotName(name, sizeof name, deep);
    if (!PcxFileExists(name)) break;
  }
  if (ScreenBitmap.pixels)
    SavePcx(name, ScreenBitmap.pixels, deep, 0, 0, static_cast<int>(ScreenBitmap.width),
            static_cast<int>(ScreenBitmap.height));
}
