// The overview map (with the main view's frame) and the route map (a route
// of three stations and a waypoint, another company's station, the trains,
// a station under the pointer with its label) of a small world, side by side
// in 16-bit and 8-bit pixels, compared exactly with reviewed references.
#include <gtest/gtest.h>

#include <string>

#include "tests/render/overview/mini_map_world.h"
#include "ui/controls/game_view.h"

namespace {

// The main view's cells: view pixels to cells 1:8 across, 1:16 down.
int ScreenToTile(MapView* v, int x, int y, int* cx, int* cy, int) {
  const int32_t* d = reinterpret_cast<const int32_t*>(v);
  *cx = (x + d[kViewWordOriginX]) / 8 + (y + d[kViewWordOriginY]) / 16;
  *cy = (y + d[kViewWordOriginY]) / 16 - (x + d[kViewWordOriginX]) / 16 + 20;
  return 1;
}

class MapPictures : public cdv_test::MiniMapWorld {
 protected:
  void Picture(uint32_t format, const char* name) {
    UseDepth(format);
    ControlDesc d = ui_test::Desc(253, 0, 0, 10, 10, kControlGameView);
    GameView* view = GameViewCreate(nullptr, &d);
    WindowAddControl(window_, view);
    CurrentViewId = 253;
    CachedGameView = nullptr;
    g_UiGameHooks.screenToTile = ScreenToTile;
    view->data[kViewWordOriginX] = 40;
    view->data[kViewWordOriginY] = 96;
    view->data[kViewWordWidth] = 160;
    view->data[kViewWordHeight] = 120;
    view->data[kViewWordRotation] = 1;
    g_RouteMap.hoverId = static_cast<int32_t>(b_);
    PaintWhole(overview_);
    g_RouteMap.selectedId = static_cast<int32_t>(b_);
    PaintWhole(route_);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&ScreenBitmap), &message))
        << message;
    CurrentViewId = 0;
    CachedGameView = nullptr;
  }
};

TEST_F(MapPictures, OverviewAndRouteMapIn16Bit) { Picture(kFormatRgb565, "mini_maps_rgb565"); }

TEST_F(MapPictures, OverviewAndRouteMapIn8Bit) { Picture(kFormatPalette, "mini_maps_8bit"); }

}  // namespace
