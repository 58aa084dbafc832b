// The window's title and icon as the X server holds them, from the display's
// first opening and after every reopening (a switch of full screen, size or
// colour depth closes the display and opens it again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/loose_files.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_video.h"
#include "platform/backend/backend_x11.h"
#include "platform/port/jorv_config.h"
#include "scenario/settings.h"
#include "tests/platform/x11/windowed_video.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/image_file_writer.h"

namespace {

class WindowLooks : public WindowedVideo {
 protected:
  void TearDown() override {
    g_DisplayForceReopen = 0;
    WindowedVideo::TearDown();
  }
  // The title, and whether an icon is set, of the window now open.
  std::string Title(int* hasIcon) {
    char title[128] = "?";
    *hasIcon = -1;
    EXPECT_EQ(1, BackendX11WindowLooks(title, sizeof title, hasIcon));
    return title;
  }
};

TEST_F(WindowLooks, TitleAndIconStayOverEveryReopening) {
  cdv_test::GameDirs dirs;
  const ArtPictureRgb icon = ArtIconPicture();
  dirs.dir().Write(std::string("data/") + kWindowIconFileName, BmpEncode24(icon.rgb, icon.width, icon.height));
  VideoInit(1);
  ASSERT_NE(BackendGetVideoSurface(), nullptr);
  int hasIcon = 0;
  EXPECT_EQ(Title(&hasIcon), "Cindervale - Opal Edition");
  EXPECT_EQ(hasIcon, 1);
  // Two reopenings of the same mode, as a switch there and back makes.
  for (int i = 0; i < 2; ++i) {
    g_DisplayForceReopen = 1;
    ASSERT_EQ(1, SetDisplayMode(-1, -1, 0));
    g_DisplayForceReopen = 0;
    ASSERT_NE(BackendGetVideoSurface(), nullptr);
    EXPECT_EQ(Title(&hasIcon), "Cindervale - Opal Edition") << "reopening " << i;
    EXPECT_EQ(hasIcon, 1) << "reopening " << i;
  }
}

TEST_F(WindowLooks, WithoutThePictureTheWindowHasNoIcon) {
  cdv_test::GameDirs dirs;
  VideoInit(1);
  ASSERT_NE(BackendGetVideoSurface(), nullptr);
  int hasIcon = -1;
  EXPECT_EQ(Title(&hasIcon), "Cindervale - Opal Edition");
  EXPECT_EQ(hasIcon, 0);
}

}  // namespace
