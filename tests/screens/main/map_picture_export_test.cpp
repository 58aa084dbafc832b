// The main view exported as a 24-bit picture file: the view's pixels as the
// screen shows them, under the screenshots' name; nothing without a view;
// and the screenshot of the Print key.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>

#include "engine/pcx/pcx_save.h"
#include "platform/port/jorv_paths.h"
#include "screens/main/map_picture_export.h"
#include "tests/screens/main/main_screen_game.h"
#include "ui/controls/control_draw.h"

namespace {

class MapPictureExport : public cdv_test::MainScreenGame {
 protected:
  // The picture files in the preferences directory.
  static std::vector<std::string> Pictures() {
    std::vector<std::string> names;
    if (DIR* d = opendir(jorv_prefs_dir())) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".pcx") == 0) names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }
};

TEST_F(MapPictureExport, TheMainViewAsItStands) {
  Control* view = UiFindControl(253);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(ExportMapPicture(), 0);
  const std::vector<std::string> files = Pictures();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("shot", 0), 0u) << files[0];
  // The file holds the view's rectangle of the screen, 24-bit.
  const int x = ControlScreenX(view), y = ControlScreenY(view);
  std::vector<uint16_t> block(static_cast<size_t>(view->w) * view->h);
  for (int r = 0; r < view->h; ++r)
    for (int c = 0; c < view->w; ++c)
      block[static_cast<size_t>(r) * view->w + c] = static_cast<const uint16_t*>(ScreenBitmap.pixels)[(y + r) * 1024 + x + c];
  std::ifstream in(std::string(jorv_prefs_dir()) + "/" + files[0], std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), PcxEncodeScreen(block.data(), 1, 0, 0, view->w, view->h));
  // A second export takes the next number.
  ASSERT_EQ(ExportMapPicture(), 0);
  EXPECT_EQ(Pictures().size(), 2u);
}

// The Print key saves the whole screen, 24-bit, under the same names.
TEST_F(MapPictureExport, ThePrintKeySavesTheScreen) {
  // What the set-up changed is painted first (the towns' dots on the
  // overview map): the key is pressed on a screen that stands still.
  UiUpdateScreen(1, 0);
  cdv_test::PlayerScript script;
  script.Key(316);
  ASSERT_TRUE(script.Run());
  const std::vector<std::string> files = Pictures();
  ASSERT_EQ(files.size(), 1u);
  std::ifstream in(std::string(jorv_prefs_dir()) + "/" + files[0], std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), PcxEncodeScreen(ScreenBitmap.pixels, 1, 0, 0, 1024, 768));
}

TEST_F(MapPictureExport, NothingWithoutAShownView) {
  SetScreen(10, 1);
  EXPECT_EQ(ExportMapPicture(), 1);
  EXPECT_TRUE(Pictures().empty());
}

}  // namespace
