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
#include "platform/backend/backend_null.h"
#include "platform/core/random.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/static_world_tables.h"
#include "world/map/rotation_images.h"
#include "world/state/world_life.h"
#include "world/terrain/terrain_variants.h"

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
  // A size x size world of grass made from the generator's seed 4711, its
  // ground variants mixed and the object words at their usual detail: the
  // scene the object picture tests place their objects on.
  void MakeGrassWorld(int32_t size) {
    SetRandomSeed(4711);
    MakeWorld(size, size);
    for (int w : {2, 3, 5, 6, 7, 8, 9}) settings_.words[w] = 3;
    settings_.words[13] = 4;
    RandomizeTerrainVariants(0, 0, size, size, 1, 0, 0, 1, 0, 1);
  }
  // Paints the objects of a cell as the paint loop does: the cell made the
  // one being painted first.
  static void PaintObjectsOf(int32_t x, int32_t y) {
    PaintCellSet(g_Paint.rotation, x, y);
    PaintCellObjects(x, y);
  }
  // Makes a view of the bitmap's size at a zoom and rotation, its clock set;
  // MapViewDestroy after.
  static void OpenView(MapView* view, const Bitmap& bitmap, int zoom, int rotation) {
    view->zoom = 5;
    view->width = static_cast<int32_t>(bitmap.width);
    view->height = static_cast<int32_t>(bitmap.height);
    MapViewCreate(view);
    NullBackendSetTicks(5000);
    RotateViewTo(view, rotation);
    ZoomViewTo(view, zoom);
  }
  // Paints the whole map into the bitmap as a view of its size draws it at a
  // zoom and rotation, centred on the vertex (x, y) at height 0.
  static void PaintViewCentredOn(Bitmap* bitmap, int zoom, int rotation, int32_t x, int32_t y) {
    MapView view{};
    OpenView(&view, *bitmap, zoom, rotation);
    int32_t cx, cy;
    VertexScreenPos(rotation, x, y, 0, 0, &cx, &cy);
    ScrollViewTo(&view, (cx >> (7 - zoom)) - view.width / 2, (cy >> (7 - zoom)) - view.height / 2);
    MapViewPaint(&view, bitmap, 0, 0, 0, 0, g_MapWidth - 1, g_MapHeight - 1);
    MapViewDestroy(&view);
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
