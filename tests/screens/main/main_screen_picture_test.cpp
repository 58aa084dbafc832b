// The main screen in a game, the track tool dragging a line between the two
// towns: the frame, the toolbar with the track button down and its lamp,
// the compass, the gauge, the status bar, and the map with the track
// preview, compared exactly with the reviewed picture.
#include <gtest/gtest.h>

#include "engine/display_colours.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/ground_art.h"
#include "ui/ui_repaint.h"
#include "world/state/calendar.h"

namespace {

class MainScreenPicture : public cdv_test::MainScreenGame {
 protected:
  void SetUp() override {
    cdv_test::GroundArt::Prepare();
    MainScreenGame::SetUp();
    ASSERT_TRUE(art_.Load(false));
    UsePictureSettings();
    DrawStatusDate();
    DrawStatusMoney();
  }
  void TearDown() override {
    MainScreenGame::TearDown();
    art_.Release();
  }
  static cdv_test::PlayerScript& Point(cdv_test::PlayerScript& script, int32_t cx, int32_t cy, uint32_t type,
                                       uint32_t flags) {
    return script.Do([=] {
      int x = 0, y = 0;
      ASSERT_TRUE(CellPoint(cx, cy, &x, &y));
      cdv_test::PushPointer(type, x, y, flags);
    });
  }
  // The track tool dragging a line between the towns, the screen compared
  // with the picture while the preview stands; the release builds it.
  void DragTrack(const std::string& picture) {
    cdv_test::PlayerScript script;
    script.Do([] { CentreOn(26, 20); }).Click(206);
    Point(script, 15, 20, 6, 0);
    Point(script, 15, 20, 2, 0x400);
    Point(script, 28, 20, 6, 0x400);
    Point(script, 37, 20, 6, 0x400);
    script.Do([] {
      EXPECT_EQ(TrackDragActive, 1);
      EXPECT_EQ(g_TrackRouteValid, 1);
    });
    script.Picture(picture);
    Point(script, 37, 20, 3, 0);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(TrackDragActive, 0);
  }
  cdv_test::GroundArt art_;
};

TEST_F(MainScreenPicture, ATrackPreviewOnTheMap) { DragTrack("main_screen_track_preview"); }

// The same in 8-bit colour under the main screen's palette (1).
TEST_F(MainScreenPicture, ATrackPreviewInEightBitColour) {
  cdv_test::UseEightBitScreen(1);
  ShadeTablesRebuild();
  art_.Release();
  ASSERT_TRUE(art_.Load(true));
  DrawStatusDate();
  DrawStatusMoney();
  UiInvalidateScreen();
  DragTrack("main_screen_track_preview_8bit");
}

}  // namespace
