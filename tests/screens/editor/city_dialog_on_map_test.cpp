// The place dialog opened from the map in the editor: what it keeps shows
// on the map as soon as it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/editor/city_dialog.h"
#include "screens/tools/build_tools.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/ground_art.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/state/game_state.h"
#include "world/towns/city.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

class CityDialogOnMap : public MainScreenGame {
 protected:
  std::vector<std::string> Items() const override { return cdv_test::PlaceDialogItems(); }
  void SetUp() override {
    cdv_test::GroundArt::Prepare();
    MainScreenGame::SetUp();
    ASSERT_TRUE(art_.Load(false));
    UsePictureSettings();
    // The new place stands above the dialog's top edge, its label beside
    // the dialog rather than under it.
    CentreOn(16, 22);
    int sx = 0, sy = 0;
    ASSERT_TRUE(CellPoint(16, 22, &sx, &sy));
    MapView* v = MapViewOfData(FindGameViewData());
    ScrollViewTo(v, v->origin_x, v->origin_y + sy - 80);
  }
  void TearDown() override {
    MainScreenGame::TearDown();
    art_.Release();
  }
  cdv_test::GroundArt art_;
  static bool DialogOpen() { return UiFindControl(kCityPageList) != nullptr; }
  // Whether the screen is what the map views show when they draw the map
  // again from the world.
  static bool ViewsShowTheWorld() {
    UiUpdateScreen(1, 0);
    const std::vector<uint8_t> shown = cdv_test::ScreenBytes();
    UiRedrawControlsOfType(kControlGameView, -1, -1, -1, -1);
    UiUpdateScreen(1, 0);
    return cdv_test::ScreenBytes() == shown;
  }
};

// A new place named through its dialog wears that name on the map at once,
// not the name it was made with until the map is next drawn again.
TEST_F(CityDialogOnMap, ANewPlaceShowsTheNameItWasGivenOnTheMapAtOnce) {
  g_MapEditorFlag = 1;
  bool freshBefore = false, freshAfter = false;
  PlayerScript p;
  p.Do([] { SetBuildTool(13, 1, 0, -1, -1, -1); }).Do([&] { freshBefore = ViewsShowTheWorld(); });
  p.Do([] {
    int sx = 0, sy = 0;
    ASSERT_TRUE(CellPoint(16, 22, &sx, &sy));
    PlayerScript::ClickAt(sx, sy, 1);
  });
  p.Until(DialogOpen).Click(kCityName).Key('u', 4).Type("Zedbury Junction").Key(13);
  p.Click(kCityOk).Until([] { return !DialogOpen(); }).Do([&] { freshAfter = ViewsShowTheWorld(); });
  EXPECT_TRUE(p.Run());
  const City* city = CityAtCellObject(16, 22);
  ASSERT_NE(city, nullptr);
  EXPECT_STREQ(city->name, "Zedbury Junction");
  EXPECT_TRUE(freshBefore);
  EXPECT_TRUE(freshAfter) << "the map still shows the place under the name it was made with";
}

}  // namespace
