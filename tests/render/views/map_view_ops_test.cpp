/*
 * Drives one map view over a 60 by 50 world through zooming, turning, scrolling, font choice, list
 * membership and invalidation, and checks the fields those calls leave behind. The fixture builds
 * the world before it creates the view and takes the two down in the opposite order. MapViewCreate
 * also links the view into a global list, so a test starts with that list holding just this view,
 * at zoom 5 and rotation 1.
 */
#include "render/views/map_view_list.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "render/map_view.h"
#include "render/caches/visibility.h"
#include "render/render_cache.h"
#include "tests/support/font_pack.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"

namespace {

class MapViews : public ::testing::Test {
 protected:
  cdv_test::FontPack fonts_;  // map views load their label fonts by zoom
  void SetUp() override {
    MapViewRotationImages = nullptr;
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(60, 50));
    view_ = MapView{};
    view_.zoom = 5;
    view_.rotation = 1;
    view_.width = 640;
    view_.height = 480;
    MapViewCreate(&view_);
    // Set after the create, so the tests start from this origin whatever MapViewCreate leaves
    // there.
    view_.origin_x = 100, view_.origin_y = 300;
  }
  void TearDown() override {
    MapViewDestroy(&view_);
    RenderCachesReset();
    WorldClear();
    MapViewRotationImages = LoadRotationImageSets;
  }
  MapView view_;
};

TEST_F(MapViews, ZoomsOutsideTwoToSevenAreRefused) {
  for (int z : {8, 1}) {
    ZoomViewTo(&view_, z);
    EXPECT_EQ(view_.zoom, 5);
    EXPECT_EQ(view_.origin_x, 100);
    EXPECT_EQ(view_.origin_y, 300);
  }
}

TEST_F(MapViews, ZoomingInAndOutReturnsToTheSameOrigin) {
  // From 6 the step in lands on 7, the top of the accepted range. Were it refused, the step out
  // would end at 5 and not back at 6.
  for (int from : {4, 2, 6}) {
    ZoomViewTo(&view_, from);
    const int32_t x = view_.origin_x, y = view_.origin_y;
    ZoomViewBy(&view_, 1);
    ZoomViewBy(&view_, -1);
    EXPECT_NEAR(view_.origin_x, x, 1) << from;
    EXPECT_NEAR(view_.origin_y, y, 1) << from;
  }
}

TEST_F(MapViews, FourQuarterTurnsReturnOnFlatGround) {
  const int32_t x = view_.origin_x, y = view_.origin_y;
  for (int i = 0; i < 4; ++i) RotateViewBy(&view_, 1);
  EXPECT_EQ(view_.rotation, 1);
  EXPECT_NEAR(view_.origin_x, x, 2);
  EXPECT_NEAR(view_.origin_y, y, 2);
  RotateViewTo(&view_, 3);
  EXPECT_EQ(view_.rotation, 3);
}

TEST_F(MapViews, MovesOnlyMarkTheWholeMapDirty) {
  view_.dirty = 0;
  ScrollViewTo(&view_, view_.origin_x, view_.origin_y);
  EXPECT_EQ(view_.dirty, 0u) << "scrolling to the origin changes nothing";
  ScrollViewBy(&view_, 5, 0);
  EXPECT_EQ(view_.dirty, 1u);
  // The corners are inclusive, so a map of 60 by 50 tiles ends at 59 and 49.
  EXPECT_EQ(view_.dirty_x1, 59);
  EXPECT_EQ(view_.dirty_y1, 49);
  MapViewToggleFlag(&view_);
  EXPECT_EQ(view_.flag, 1u);
}

TEST_F(MapViews, FontsFollowTheZoom) {
  // Indexed by zoom: label fonts start to grow at zoom 5, overlay fonts one step later at 6.
  const int32_t label[8] = {1, 1, 1, 1, 1, 2, 3, 4}, overlay[8] = {1, 1, 1, 1, 1, 1, 2, 3};
  for (int z = 0; z < 8; ++z) {
    EXPECT_EQ(MapViewLabelFontNumber(z), label[z]);
    EXPECT_EQ(MapViewOverlayFontNumber(z), overlay[z]);
  }
  EXPECT_EQ(OverlayFontUsers, 0);
  MapViewOverlayFontsAcquire();
  MapViewOverlayFontsAcquire();
  MapViewOverlayFontsRelease();
  EXPECT_EQ(OverlayFontUsers, 1);
  MapViewOverlayFontsRelease();
  MapViewOverlayFontsRelease();  // a stray release keeps the count at 0
  EXPECT_EQ(OverlayFontUsers, 0);
}

TEST_F(MapViews, ViewsJoinAndLeaveTheList) {
  MapView second{};
  second.zoom = 3;
  MapViewCreate(&second);
  EXPECT_EQ(g_MapViewList, &view_);
  EXPECT_EQ(view_.next, &second);
  MapViewDestroy(&view_);
  EXPECT_EQ(g_MapViewList, &second);
  MapViewDestroy(&view_);  // twice: nothing
  MapViewDestroy(&second);
  EXPECT_EQ(g_MapViewList, nullptr);
  // Links the view again, so TearDown destroys a view that is in the list.
  MapViewCreate(&view_);
}

TEST_F(MapViews, InvalidatingARotationDirtiesItsViewsOnly) {
  view_.dirty = 0;
  // The view has rotation 1, so a rectangle meant for rotation 0 must pass it by.
  InvalidateRotationRect(3, 4, 5, 6, 0);
  EXPECT_EQ(view_.dirty, 0u);
  InvalidateRotationRect(3, 4, 5, 6, 1);
  EXPECT_EQ(view_.dirty, 1u);
  EXPECT_EQ(view_.dirty_x0, 3);
  EXPECT_EQ(view_.dirty_y1, 6);
  InvalidateAllViews();
  EXPECT_EQ(view_.redraw_all, 1u);
}

TEST_F(MapViews, ANewWorldOfAnotherSizeGivesTheViewANewClassBuffer) {
  // The view was created for 60 by 50 tiles. This world replaces the old one under it, and the
  // rectangles below reach tiles the old size did not have.
  ASSERT_TRUE(WorldNew(90, 70));
  InvalidateMapRect(0, 0, 89, 69);
  FlushDirtyTerrain();
  InvalidateViewRect(0, 0, 89, 69, &view_);
  MapViewUpdateVisibility(&view_);
  EXPECT_EQ(view_.dirty, 0u);
  EXPECT_LE(view_.visible_x1, 89);
}

}  // namespace
