// The data kit's gallery window drawn headless: every control class in its
// normal, hover, pressed, checked and disabled states, in 16-bit and 8-bit,
// compared exactly with reviewed references in tests/ui/pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "engine/text/font_table.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "tests/engine/draw_fixture.h"
#include "tests/platform/pack_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/datagen.h"
#include "tools/lib/win_writer.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "world/map/map_grid.h"

namespace {

// Draws one window full of controls off screen and compares the result with a stored picture, once
// for each pixel format. SetUp writes a pack of the catalogue entries that InGallery picks and
// opens it; Draw then loads the window from that pack, puts its controls into fixed states and
// paints everything in one pass. The drawing runs through globals such as ScreenBitmap, the game
// hooks and the map size, so Draw sets them before it loads the window and they are cleared again
// afterwards.
bool InGallery(const DatagenEntry& e) {
  if (e.kind == DatagenKind::kFont || e.kind == DatagenKind::kColourTable) return true;
  if (e.name == kWinGalleryName) return true;
  for (const char* kit : kArtControlKitNames)
    if (e.name == kit) return true;
  for (const std::string& bar : ArtBarSetNames())  // the bars made to their places
    if (e.name == bar) return true;
  for (int n = 1; n < kFontCount; ++n)
    if (e.name == kFontMetrics[n].glyphSet) return true;
  return false;
}

// Diagonal stripes for the map view, a checkerboard for the mini map.
void PaintStripes(MapView*, Bitmap* target, int x, int y, int, int, int, int) {
  // Bands follow r + c, 12 pixels to a band: sums 0 to 11 are painted, 12 to 23 are skipped and
  // keep what lay beneath.
  for (int r = 0; r < 240; ++r)
    for (int c = 0; c < 400; ++c)
      if ((r + c) / 12 % 2 == 0) FillBox(target, x + c, y + r, 1, 1, Rgb5ToPixel(6, 18, 8), 0, 0, 0, 0, 0);
}
void PaintChecker(int, int, int, int, int x, int y, int w, int h, int) {
  // r and c move in tens, so (r + c) / 10 is tile row plus tile column: r 0, c 10 gives 1, the
  // lighter colour, and 10, 10 gives 2, the darker.
  for (int r = 0; r < h; r += 10)
    for (int c = 0; c < w; c += 10)
      FillBox(&ScreenBitmap, x + c, y + r, 10, 10, (r + c) / 10 % 2 ? Rgb5ToPixel(20, 24, 30) : Rgb5ToPixel(8, 10, 20),
              0, 0, 0, 0, 0);
}

class GalleryPicture : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    std::vector<PackWriterItem> items;
    for (const DatagenEntry& e : DatagenCatalogue())
      if (InGallery(e)) items.push_back(PackWriterNamed(e.name, e.build()));
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
  }
  // Also runs when an assertion ends Draw early. The 8-bit test leaves the palette format set, so
  // the 16-bit one is put back here for later tests.
  void TearDown() override {
    g_UiGameHooks = UiGameHooks{};
    UiFreeDirtyRects();
    UiStarted = 0;
    FreeOptionBlocks();
    BitmapFreePixels(&ScreenBitmap);
    ScreenBitmap = Bitmap{};
    DisplayColoursFree();
    cdv_test::UseFormat(kFormatRgb565);
    PackFixture::TearDown();
  }

  void Draw(uint32_t format, const char* name) {
    // The format must be set first, since the colours and Rgb5ToPixel values below are made for
    // it.
    cdv_test::UseFormat(format);
    ShadeTablesAlloc();
    BuildUiColours();
    const bool eight = format == kFormatPalette;
    BitmapFreePixels(&ScreenBitmap);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1000, 700, eight ? 1 : 0);
    // A mid grey under the window, so that darkened areas show.
    FillBox(&ScreenBitmap, 0, 0, 1000, 700, Rgb5ToPixel(16, 16, 15), 0, 0, 0, 0, 0);
    UiAllocState();
    UiStarted = 1;
    RepaintHoldCount = 0;
    g_UiGameHooks = UiGameHooks{};
    g_UiGameHooks.viewPaint = PaintStripes;
    g_MapWidth = g_MapHeight = 64;

    Window* win = new Window;
    WindowLoad(win, 0, 0, kWinGalleryName);
    UiAddWindow(win, 1, 1, 0);
    auto at = [&](uint32_t id) { return WindowFindControl(win, id); };
    ASSERT_NE(at(101), nullptr);
    ControlSetState(at(101), kStateHovered, 30, 30);  // hover
    ControlSetState(at(102), kStateChecked, -1, -1);   // checked
    ControlSetState(at(103), kStatePressed, -1, -1);   // pressed
    ControlClearState(at(104), kStateActive);          // disabled
    for (int i = 0; i < 12; ++i) {
      const std::string row = "Station " + std::to_string(i + 1);
      WindowSendMessage(win, 146, 109, reinterpret_cast<uintptr_t>(row.c_str()), static_cast<uint32_t>(i));
      WindowSendMessage(win, 146, 110, reinterpret_cast<uintptr_t>(row.c_str()), static_cast<uint32_t>(i));
    }
    // Selection goes by index from 0: list 109 marks "Station 3" and list 110 "Station 2".
    WindowSendMessage(win, 102, 109, 2, 0);
    WindowSendMessage(win, 102, 110, 1, 0);
    WindowSendMessage(win, 102, 111, 30, 0);
    WindowSendMessage(win, 102, 112, 45, 0);
    WindowSendMessage(win, 128, 123, reinterpret_cast<uintptr_t>(&PaintChecker), 0);
    UiUpdateScreen(1, 1);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("ui/pictures", name, cdv_test::PictureOf(&ScreenBitmap), &message))
        << message;
    // The window leaves the screen before it is destroyed, so the UI is not left holding a dead
    // one.
    UiRemoveWindow(win);
    WindowDestroy(win, 1);
    g_MapWidth = g_MapHeight = 0;
  }
};

TEST_F(GalleryPicture, EveryControlClassInItsStatesIn16Bit) { Draw(kFormatRgb565, "gallery_rgb565"); }
TEST_F(GalleryPicture, EveryControlClassInItsStatesIn8Bit) { Draw(kFormatPalette, "gallery_8bit"); }
}  // namespace
