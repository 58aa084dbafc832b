// The year-end report's pages drawn over a record of fuzzer bytes, as a
// saved game may hold it: every page and the first and last sub-pages, on
// the 1024 x 768 screen in the kit's page font. Nothing may be read outside
// the record or drawn outside the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "fuzz/kit_font.h"
#include "screens/company/year_end_report.h"
#include "world/state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > sizeof(YearEndReportData) + 1) return 0;
  static bool ready = false;
  if (!ready) {
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    ready = true;
  }
  // The record alone on the heap, so that a read past it is seen.
  std::unique_ptr<YearEndReportData> r(new YearEndReportData);
  std::memset(r.get(), 0, sizeof *r);
  std::memcpy(r.get(), data, std::min(size, sizeof *r));
  YearEndMakeShowable(r.get());
  Font* font = cdv_fuzz::KitFont(2);
  for (int page = 0; page <= 4; ++page) {
    const int subs = YearEndSubPages(*r, page, font);
    for (int sub : {0, 1, subs - 1})
      if (sub >= 0 && sub < subs) YearEndDrawRecord(*r, page, sub, font, 236, 71, 499, 500);
  }
  return 0;
}
