// The place dialog from the map: the place tool's new place kept only when
// its dialog is, and the select tool of a game opening none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/bitmap.h"
#include "platform/core/bitmap_record.h"
#include "platform/core/pixel_convert.h"
#include "screens/editor/city_dialog.h"
#include "screens/tools/build_tools.h"
#include "tests/screens/main/main_screen_game.h"
#include "ui/controls/mini_map.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/towns/city.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

class PlaceTool : public MainScreenGame {
 protected:
  std::vector<std::string> Items() const override { return cdv_test::PlaceDialogItems(); }
  void SetUp() override {
    MainScreenGame::SetUp();
    g_GameState.game_speed = 0;
    CentreOn(26, 20);
  }
  static PlayerScript& PressCell(PlayerScript& p, int32_t x, int32_t y) {
    return p.Do([=] {
      int sx = 0, sy = 0;
      ASSERT_TRUE(CellPoint(x, y, &sx, &sy));
      PlayerScript::ClickAt(sx, sy, 1);
    });
  }
  static bool DialogOpen() { return UiFindControl(kCityPageList) != nullptr; }
};

TEST_F(PlaceTool, ACancelledNewPlaceLeavesNone) {
  g_MapEditorFlag = 1;
  const uint32_t before = PoolUsedCount(g_CityPool);
  bool opened = false;
  PlayerScript p;
  p.Do([] { SetBuildTool(13, 1, 0, -1, -1, -1); });
  PressCell(p, 26, 24).Until(DialogOpen).Do([&] { opened = true; }).Click(kCityCancel).Until([] { return !DialogOpen(); });
  EXPECT_TRUE(p.Run());
  EXPECT_TRUE(opened);
  EXPECT_EQ(PoolUsedCount(g_CityPool), before);
  EXPECT_EQ(CityAtCellObject(26, 24), nullptr);
}

// A new place comes with the name of something not yet named, for the
// dialog's name field to replace.
TEST_F(PlaceTool, ANewPlaceIsNamedAsNotYetNamed) {
  g_MapEditorFlag = 1;
  std::string name;
  PlayerScript p;
  p.Do([] { SetBuildTool(13, 1, 0, -1, -1, -1); });
  PressCell(p, 26, 24).Until(DialogOpen).Do([&] { name = cdv_test::ControlText(kCityName); });
  p.Click(kCityCancel).Until([] { return !DialogOpen(); });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(name, "Unnamed");
}

// The overview map's dot of a place, at its screen pixel: whether it shows.
bool OverviewDotAt(int32_t cellX, int32_t cellY) {
  const MiniMap* m = static_cast<MiniMap*>(UiFindControl(269));
  if (!m || !m->window) return false;
  const int x =
      m->window->x + m->x +
      static_cast<int>((static_cast<int64_t>(cellX - static_cast<int32_t>(m->originX)) * m->pixelsPerCellX) >> 16);
  const int y =
      m->window->y + m->y +
      static_cast<int>((static_cast<int64_t>(cellY - static_cast<int32_t>(m->originY)) * m->pixelsPerCellY) >> 16);
  const size_t i = static_cast<size_t>(y) * ScreenBitmap.width + x;
  const uint32_t pixel = BitmapIs8Bit(&ScreenBitmap) ? static_cast<const uint8_t*>(ScreenBitmap.pixels)[i]
                                                     : static_cast<const uint16_t*>(ScreenBitmap.pixels)[i];
  return pixel == Rgb5ToPixel(26, 26, 26);
}

// A place kept by its dialog's OK shows on the overview map at once, not at
// the next scroll; a cancelled one leaves no dot.
TEST_F(PlaceTool, ANewPlaceKeptIsDottedOnTheOverviewMap) {
  g_MapEditorFlag = 1;
  for (const int32_t button : {kCityCancel, kCityOk}) {
    bool before = true, after = button != kCityOk;
    PlayerScript p;
    p.Do([] { SetBuildTool(13, 1, 0, -1, -1, -1); }).Do([&] { before = OverviewDotAt(30, 24); });
    PressCell(p, 30, 24).Until(DialogOpen).Click(button).Until([] { return !DialogOpen(); });
    p.Do([&] { after = OverviewDotAt(30, 24); });
    EXPECT_TRUE(p.Run()) << button;
    EXPECT_FALSE(before) << button;
    EXPECT_EQ(after, button == kCityOk) << button;
  }
}

TEST_F(PlaceTool, TheSelectToolOfAGameOpensNoPlace) {
  bool opened = true;
  PlayerScript p;
  p.Do([] { SetBuildTool(0, 1, -1, -1, -1, -1); });
  PressCell(p, 12, 20).Do([&] { opened = DialogOpen(); });
  EXPECT_TRUE(p.Run());
  EXPECT_FALSE(opened);
}

}  // namespace
