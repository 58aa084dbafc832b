/*
 * Shared helpers for page-style screens: a font, a page-turn sound found by its file name, and
 * image drawing that clips to the page and does nothing when the set or index gives no image.
 */
#include "screens/company/page_art.h"

#include <strings.h>

#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/image_list.h"
#include "sim/clock/sim_trace.h"
#include "world/state/game_data_init.h"

Font* CompanyPageFont() { return g_GameDataFonts[2]; }

void CompanyPageSound() {
  SimTrace("CompanyPageSound", SfxQuietCount);
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, "paget61m.raw", sizeof d.name) == 0) {
      SfxPlay(&d, 0, 100, -1, 0);
      return;
    }
}

void CompanyPageImageAt(Bitmap* page, ImageList* set, int32_t n, int x, int y) {
  Image* image = set && n >= 0 ? ImageListGet(set, static_cast<uint32_t>(n)) : nullptr;
  if (!image || !page) return;
  DrawImageFrame(image, page, x, y, 1, 0, 0, static_cast<int>(page->width) - 1, static_cast<int>(page->height) - 1, 16,
                 0, 3, kNoTint);
}

void CompanyPageImageCentred(Bitmap* page, ImageList* set, int32_t n, int x, int y, int w, int h) {
  Image* image = set && n >= 0 ? ImageListGet(set, static_cast<uint32_t>(n)) : nullptr;
  if (!image) return;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, image, 0);
  // Subtracting the bounds' start centres the visible part of the frame: 30 wide and starting at
  // 3, in a box 40 wide, it is drawn at x + 5 - 3.
  CompanyPageImageAt(page, set, n, x + (w - b[2]) / 2 - b[0], y + (h - b[3]) / 2 - b[1]);
}
