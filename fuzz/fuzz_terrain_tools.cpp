// The map editor's terrain tools over a map whose terrain bytes and heights
// come from the input, with a fill mode, level, terrain class, brush band and
// place from it too: no byte may send a tool outside the map or its tables,
// nor keep it running.
#include <cstdint>
#include <cstring>

#include "tests/support/static_world_tables.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/world_life.h"
#include "world/terrain/terrain_tools.h"

namespace {

constexpr int32_t kSide = 50;

struct Fixture {
  Fixture() {
    StaticTablesForWorld();
    WorldNew(kSide, kSide);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size < 12) return 0;
  size_t at = 12;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  // The fuzzed bytes over a square at the map's middle; the rest stays as
  // the last input left it, as a map edited stroke after stroke would.
  for (int32_t y = 15; y < 35; ++y)
    for (int32_t x = 15; x < 35; ++x) {
      MapCell* c = MapCellAt(x, y);
      c->b0 = next();
      c->b1 = next();
      g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(static_cast<int8_t>(next()) * 2);
    }
  const int32_t x = static_cast<int8_t>(data[0]) + 25, y = static_cast<int8_t>(data[1]) + 25;
  const int32_t terrain = static_cast<int8_t>(data[2]), mode = static_cast<int8_t>(data[3]);
  const int32_t level = data[4] == 0 ? kFillOwnLevel : static_cast<int8_t>(data[5]);
  static uint8_t marks[kSide * kSide];
  g_TerrainPreviewMarks = marks;
  TerrainFloodFill(x, y, terrain, mode, data[6] & 1, level);
  TerrainLevelArea(x, y, terrain, mode, data[6] & 2);
  g_TerrainPreviewMarks = nullptr;
  TerrainHillBrush(x - data[7] % 24, y - data[8] % 24, data[9] % 48, data[10] % 48, static_cast<int8_t>(data[11]));
  if (data[6] & 4) TerrainFloodBelowSeaLevel();
  return 0;
}
