/*
 * Draws a cargo box for each live station straight into the paint's bitmap, without going through
 * the draw list. PaintStationCargoBoxes checks the paint state, narrows the shared draw bounds to
 * the paint's clip, walks the station pool and hands each station to DrawBox, then puts the bounds
 * back. DrawBox takes its line texts from CargoBoxLineText and its bar lengths from
 * CargoBoxGaugeFor, which both work without any paint state.
 */
#include "render/cargo_boxes/station_cargo_boxes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"
#include "world/state/game_data_init.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kSharedList = 10;        // "mwlist.imb": image 6 is a gauge segment
constexpr int kSharedFill = 15;        // "filltext.imb": image 0 is the box background
constexpr int kSharedMisc = 32;        // "mwmisc.imb": image 0 is the box frame
constexpr uint32_t kSegmentImage = 6;

// Null when the shared set has no list; DrawImage and the background fill then skip that picture
// and the rest of the box still appears.
Image* SharedImage(int set, uint32_t image) {
  ImageList* list = g_SharedImages[set].images;
  return list ? ImageListGet(list, image) : nullptr;
}

// Both corners are inclusive, hence the + 1 where DrawBox turns them into a width and height.
struct Clip {
  int32_t x0, y0, x1, y1;
};

// The zoom shift is fixed at 0, unlike the draw list's sprites, so box pictures keep their size at
// every zoom. Layer bits 3 draw picture and shadow layer in one go.
void DrawImage(Image* image, int32_t x, int32_t y, const Clip& c) {
  if (image) DrawImageFrame(image, g_Paint.target, x, y, 1, c.x0, c.y0, c.x1, c.y1, 16, 0, 3, kNoTint);
}

void DrawBox(const Station* st, const Clip& clip, Font* font) {
  Bitmap* target = g_Paint.target;
  const int r = g_Paint.rotation, s = g_Paint.shift;
  // Must come before the vertex lookup, which is indexed by these coordinates.
  if (st->x < 0 || st->y < 0 || st->x >= g_MapWidth || st->y >= g_MapHeight) return;
  PaintCellSet(r, st->x, st->y);
  const ScreenVertex* top = g_RotationVertices[r] + VertexIndex(st->x, st->y, r);
  int px, py;
  TilePointToScreen(top, 31, 31, &px, &py);
  const int32_t bx = g_Paint.offset_x + (px >> s), by = g_Paint.offset_y + (py >> s);
  // Only the pointer shrinks with zoom: 100 pixels at shift 0, 50 at shift 1, and 6 from shift 4
  // on.
  const int32_t d = 100 >> std::min(s, 4);
  const int32_t x2 = bx + d, y2 = by + d;
  if (!(bx - 5 <= clip.x1 && by <= clip.y1 && clip.x0 <= x2 + 127 && clip.y0 <= y2 + 85)) return;
  const int32_t cw = clip.x1 - clip.x0 + 1, ch = clip.y1 - clip.y0 + 1;
  const uint32_t grid = g_UiColours.green;
  DrawLine(target, bx, by, x2 - 1, y2 - 1, grid, 1, clip.x0, clip.y0, cw, ch, 0);
  FillBox(target, bx - 2, by - 2, 5, 5, grid, 1, clip.x0, clip.y0, cw, ch);
  DrawImage(SharedImage(kSharedMisc, 0), x2 - 24, y2, clip);
  // Clipped through the draw bounds, which keeps the texture fixed to the box.
  if (Image* fill = SharedImage(kSharedFill, 0)) FillRectTiled(target, fill, 0, 0, x2 + 3, y2 + 3, x2 + 123, y2 + 73);
  // The cargo offered here, with the amounts waiting.
  const int32_t lines = std::min<int32_t>(StationCountSupplies(st, 0), kCargoBoxLines);
  for (int32_t j = 0; j < lines; ++j) {
    const int32_t cargo = StationFindSupply(st, j + 1);
    // Keeps the index into waiting in range.
    if (cargo < 0 || cargo >= kStationCargoKinds) break;
    char* text = CargoBoxLineText(cargo, st->waiting[cargo]);
    // Gives up the remaining lines only; the gauges are still drawn.
    if (!text) break;
    DrawText(font, target, text, x2 + 7, y2 + 10 * j + 6, 40, 12, 0, 2, 1, 1, clip.x0, clip.y0, clip.x1, clip.y1, 1);
    std::free(text);
  }
  // The two revenue gauges: shipped from here and delivered here.
  Image* segment = SharedImage(kSharedList, kSegmentImage);
  const int32_t counters[2] = {st->revenue_out, st->revenue_in};
  for (int k = 0; k < 2; ++k) {
    DrawText(font, target, GetText(k == 0 ? kTextGaugeOut : kTextGaugeIn), x2 + 34 * k + 55, y2 + 6, 30, 12, 1, 0, 1,
             1, clip.x0, clip.y0, clip.x1, clip.y1, 1);
    const CargoBoxGauge g = CargoBoxGaugeFor(counters[k]);
    for (int32_t i = 0; i < g.segments; ++i) {
      // A fresh copy for each segment, so narrowing it never touches the caller's clip.
      Clip c = clip;
      // A partly filled last segment shows only its lowest rows.
      if (i == g.segments - 1 && g.quarters) c.y0 = std::max(c.y0, y2 - 4 * (i / 8) + 71 - g.quarters);
      // Eight segments to a row, rows stacking upwards: in the first gauge, i = 9 lands at x2 +
      // 60, y2 + 63.
      DrawImage(segment, x2 + 4 * (i % 8) + 34 * k + 56, y2 - 4 * (i / 8) + 67, c);
    }
  }
}

}  // namespace

// A remainder below a quarter adds no segment: 12499 gives {1, 0}, 12500 gives {2, 1} and 17500
// gives {2, 3}.
CargoBoxGauge CargoBoxGaugeFor(int32_t counter) {
  if (counter < 1) return {0, 0};
  const int64_t v = counter;
  const int64_t n = (v - kCargoBoxQuarterValue) / kCargoBoxSegmentValue + 1;
  if (n > kCargoBoxSegments) return {kCargoBoxSegments, 0};
  return {static_cast<int32_t>(n), static_cast<int32_t>(v % kCargoBoxSegmentValue / kCargoBoxQuarterValue)};
}

// Also null for a cargo outside the name table.
char* CargoBoxLineText(int cargo, int32_t amount) {
  if (cargo < 0 || cargo >= kCargoTypeCount) return nullptr;
  const char* name = GetText(g_CargoNameTextsAlt[cargo]);
  char number[32];
  FormatNumber(number, sizeof number, 1, 10, 1, amount);
  const char* pad = amount < 10 ? " " : "";
  // Used only for its length, so it must match the opening in the format string below; the 2 added
  // to the size covers the closing brace and the terminator.
  static const char kOpen[] = "{[HJR][N1]";
  const size_t size = std::strlen(name) + sizeof kOpen - 1 + std::strlen(pad) + std::strlen(number) + 2;
  char* text = static_cast<char*>(std::malloc(size));
  if (!text) return nullptr;
  FormatText(text, size, "%s{[HJR][N1]%s%s}", name, pad, number);
  text[0] = static_cast<char>(ToUpperLatin1(static_cast<uint8_t>(text[0])));
  return text;
}

void PaintStationCargoBoxes() {
  if (!g_PaintSwitches.cargo_boxes || !g_Paint.main_view || !g_Paint.target || !g_StationPool) return;
  const int r = g_Paint.rotation;
  if (!g_RotationVertices[r]) return;
  Font* font = g_GameDataFonts[0];
  const Clip clip{g_Paint.clip_x0, g_Paint.clip_y0, g_Paint.clip_x1, g_Paint.clip_y1};
  const DrawRect savedBounds = DrawBounds;
  const uint32_t savedClipMode = ClipMode;
  ++ClipMode;
  DrawBounds = {clip.x0, clip.y0, clip.x1, clip.y1};
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    if (!StationIsLive(id)) continue;
    const Station* st = GetStation(id);
    if (!st->deleted) DrawBox(st, clip, font);
  }
  // Both are globals that other drawing reads: a ClipMode left above 0 would make PlanImagePass
  // refuse to plan later draw list flushes.
  DrawBounds = savedBounds;
  ClipMode = savedClipMode;
}
