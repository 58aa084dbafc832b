// Map painting tests: the drawing fixture with a world to paint. The world's
// compiled-in tables and a new world with zeroed game settings (the test sets
// the words it needs), and the map view's rotation images left to the test;
// torn down to no world, no settings and clear paint state and caches.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "render/map_view.h"
#include "render/objects/cell_objects.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "scenario/settings.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/static_world_tables.h"
#include "world/map/rotation_images.h"
#include "world/state/world_life.h"

namespace cdv_test {

class MapDrawTest : public DrawTest {
 protected:
  // From the test's SetUp, after what must come before the world (the
  // generator's seed, for one): a new width x height world.
  void MakeWorld(int32_t width, int32_t height) {
    MapViewRotationImages = nullptr;
    StaticTablesForWorld();
    ASSERT_TRUE(WorldNew(width, height));
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
  }
  // Paints the objects of a cell as the paint loop does: the cell made the
  // one being painted first.
  static void PaintObjectsOf(int32_t x, int32_t y) {
    PaintCellSet(g_Paint.rotation, x, y);
    PaintCellObjects(x, y);
  }
  // After the test's own tear-down.
  void TearDown() override {
    g_PaintCell = {};
    g_Paint = {};
    g_PaintSwitches = {};
    g_GameSettings = nullptr;
    RenderCachesReset();
    WorldClear();
    MapViewRotationImages = LoadRotationImageSets;
    DrawTest::TearDown();
  }
  GameSettings settings_;
};

}  // namespace cdv_test
