// Paints a small map whose cell, height and overlay bytes come from the
// input, at the zoom and rotation it names, with the kit's terrain art: no
// byte of a cell may send the renderer outside its tables or its bitmap.
#include <cstdint>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "engine/display/pixel_format.h"
#include "fuzz/fuzz_map_view.h"
#include "tests/support/ground_art.h"
#include "tests/support/static_world_tables.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/state/world_life.h"

namespace {

constexpr int32_t kArea = 12;  // the fuzzed cells: a square at the map's middle

struct Fixture {
  cdv_test::GroundArt art;
  GameSettings settings{};
  Fixture() {
    MapViewRotationImages = nullptr;
    StaticTablesForWorld();
    WorldNew(50, 50);
    ColourDepthIndex = 0;
    PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
    art.Load(false);
    for (int w : {2, 3, 4, 5, 6, 7, 13}) settings.words[w] = 3;
    settings.words[14] = 1;
    settings.words[15] = 1;
    g_GameSettings = &settings;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size < 4) return 0;
  const int zoom = 2 + data[0] % 6, rotation = data[1] & 3;
  fixture.settings.words[16] = data[2] & 1;
  size_t at = 4;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  for (int32_t y = 19; y < 19 + kArea; ++y)
    for (int32_t x = 19; x < 19 + kArea; ++x) {
      TileOverlayRemoveLayer(x, y, 0, 1);
      MapCell* c = MapCellAt(x, y);
      c->b0 = next();
      c->b1 = next();
      c->b6 = next() & 0x7F;
      g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(static_cast<int8_t>(next()) * 4);
      const int overlays = next() & 3;
      for (int k = 0; k < overlays; ++k) {
        TileOverlay o = {};
        o.b0 = next();
        o.b1 = next();
        o.b2 = next();
        o.shade = static_cast<int8_t>(next());
        TileOverlayAdd(x, y, o);
      }
    }
  InvalidateMapRect(18, 18, 19 + kArea, 19 + kArea);
  FuzzPaintMapView(rotation, zoom, static_cast<int8_t>(data[3]));
  return 0;
}
