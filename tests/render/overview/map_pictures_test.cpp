// The overview map (with the main view's frame) and the route map (a route
// of three stations and a waypoint, another company's station, the trains,
// a station under the pointer with its label) of a small world, side by side
// in 16-bit and 8-bit pixels, compared exactly with reviewed references.
#include <gtest/gtest.h>

#include <string>

#include "tests/render/overview/mini_map_world.h"
#include "ui/controls/game_view.h"

namespace {

class MapPictures : public cdv_test::MiniMapWorld {
 protected:
  void Picture(uint32_t format, const char* name) {
    UseDepth(format);
    ShowMainView(40, 96)[kViewWordRotation] = 1;
    g_RouteMap.hoverId = static_cast<int32_t>(b_);
    PaintWhole(overview_);
    g_RouteMap.selectedId = static_cast<int32_t>(b_);
    PaintWhole(route_);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&ScreenBitmap), &message))
        << message;
  }
};

TEST_F(MapPictures, OverviewAndRouteMapIn16Bit) { Picture(kFormatRgb565, "mini_maps_rgb565"); }

TEST_F(MapPictures, OverviewAndRouteMapIn8Bit) { Picture(kFormatPalette, "mini_maps_8bit"); }

}  // namespace
