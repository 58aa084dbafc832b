/*
 * Drives UiUpdateScreen on a 64 x 48 screen with the null display and checks what is painted, what
 * is presented and what stays marked. The first argument asks for a present, the second marks the
 * whole screen dirty beforehand. Controls count their draws, the bitmap shows the painted colours,
 * and the null backend's journal lists the presented rectangles as position and size. List 0 holds
 * areas to paint, list 1 areas that only need presenting. Tests that depend on exact rectangles
 * first clear the marks left by showing a window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "tests/ui/ui_test_support.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::NewWindow;
using ui_test::TestControl;
using ui_test::UiTest;

// Draws like a TestControl and, while drawing, marks more of the screen dirty.
struct MarkingControl : TestControl {
  using TestControl::TestControl;
  // Both rectangles lie inside the area being painted, so they would be lost if the update cleared
  // its lists only after drawing.
  void Draw() override {
    TestControl::Draw();
    UiAddDirtyRect(1, 2, 3, 4, 0);
    UiAddDirtyRect(5, 6, 7, 8, 1);
  }
};

class ScreenUpdate : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    OpenDisplayKeepingScreen();
    // Comes last, so that nothing logged while the display opened counts in a test.
    NullBackendResetJournal();
  }
  void TearDown() override {
    VideoShutdown();
    UiTest::TearDown();
  }
};

TEST_F(ScreenUpdate, RectanglesAddedWhilePaintingSurviveTheRepaint) {
  Window* w = Shown(0, 0, 40, 40);
  auto* c = new MarkingControl(Desc(1, 0, 0, 40, 40));
  WindowAddControl(w, c);
  UiUpdateScreen(1, 0);
  // One draw only: a mark made during painting waits for the next update instead of being served
  // in the same one.
  EXPECT_EQ(c->draws, 1);
  EXPECT_EQ(Rects(0), (std::vector<DirtyRect>{{1, 2, 3, 4}}));
  EXPECT_EQ(Rects(1), (std::vector<DirtyRect>{{5, 6, 7, 8}}));
  EXPECT_TRUE(Rects(2).empty());
  EXPECT_TRUE(Rects(3).empty());
}

TEST_F(ScreenUpdate, WithTheHoldUpNothingChanges) {
  Window* w = Shown(0, 0, 40, 40);
  TestControl* c = AddTestControl(w, Desc(1, 0, 0, 40, 40));
  RepaintHoldCount = 1;
  UiUpdateScreen(1, 0);
  EXPECT_EQ(c->draws, 0);
  // The mark must outlast the refused update, or the window would stay unpainted once the hold is
  // released.
  EXPECT_EQ(Rects(0), (std::vector<DirtyRect>{{0, 0, 39, 39}}));
  EXPECT_STREQ(NullBackendJournal(), "");
  RepaintHoldCount = 0;
}

TEST_F(ScreenUpdate, InvalidateAllWithoutPresentRepaintsEverythingAndTheNextPresentShowsIt) {
  Window* w = Shown(10, 10, 20, 20);
  TestControl* c = AddTestControl(w, Desc(1, 0, 0, 20, 20), 9);
  // Drops the marks made by showing the window, so the repaint can only come from the second
  // argument of the update.
  UiFreeDirtyRects();
  UiUpdateScreen(0, 1);
  EXPECT_EQ(c->draws, 1);
  EXPECT_EQ(static_cast<uint8_t*>(ScreenBitmap.pixels)[15 * 64 + 15], 9);
  EXPECT_STREQ(NullBackendJournal(), "");
  EXPECT_TRUE(Rects(0).empty());
  // What was painted is shown by the next present, without painting again.
  EXPECT_EQ(RepaintRequested, 1);
  UiUpdateScreen(1, 0);
  EXPECT_EQ(c->draws, 1);
  EXPECT_STREQ(NullBackendJournal(), "update 0,0 64x48;");
  EXPECT_TRUE(Rects(1).empty());
  EXPECT_EQ(RepaintRequested, 0);
}

TEST_F(ScreenUpdate, PresentsExactlyTheDirtyRectanglesWithThePresentList) {
  Shown(0, 0, 64, 48);
  UiFreeDirtyRects();
  UiAddDirtyRect(2, 3, 11, 8, 0);
  UiAddDirtyRect(30, 30, 39, 39, 1);
  UiUpdateScreen(1, 0);
  // Inclusive corners become sizes: 2..11 is 11 - 2 + 1 = 10 wide and 3..8 is 6 high. The
  // rectangle from list 1 is presented along with the painted one.
  EXPECT_STREQ(NullBackendJournal(), "update 30,30 10x10;update 2,3 10x6;");
  EXPECT_EQ(RepaintRequested, 0);
}

TEST_F(ScreenUpdate, AControlUnderAnUpperOpaqueRegionIsNotDrawn) {
  Window* low = Shown(0, 0, 64, 48);
  TestControl* under = AddTestControl(low, Desc(1, 20, 20, 10, 10));
  // Ends at 9,9, just short of the opaque region that starts at 10,10, so it must still be drawn.
  TestControl* beside = AddTestControl(low, Desc(2, 0, 0, 10, 10));
  Window* high = Shown(10, 10, 40, 30);
  high->opaqueW = 40;
  high->opaqueH = 30;
  UiInvalidateScreen();
  UiUpdateScreen(1, 0);
  EXPECT_EQ(under->draws, 0);
  EXPECT_EQ(beside->draws, 1);
}

// A control that comes into a shown window, leaves it, or is moved or resized
// in it, is painted by the next update: the screen that update leaves is the
// screen drawn whole (a moved control's old pixels gone). Nothing is marked
// for a change nobody can see, nor for a move to where the control stands.
TEST_F(ScreenUpdate, AControlAddedRemovedOrMovedIsPaintedByTheNextUpdate) {
  enum class Change { kAdd, kRemove, kAddToHiddenWindow, kAddHiddenControl, kMessage, kMessageToHidden };
  struct Case {
    const char* name;
    Change change;
    uint32_t code;  // a message to control 2, which is also its group
    uintptr_t b;
    uint32_t c;
    bool marked;
    uint8_t atOldPlace;  // the pixel painted inside the control's first rectangle
  };
  // Control 2 covers 10..21 by 8..17 in colour 5 over a background of 2, and the sampled pixel is
  // 15,12. Narrowed to 3 it covers only x 10..12, and shortened to 2 only y 8..9, so the
  // background shows; enlarged to 30 x 20 it still covers the pixel.
  const Case cases[] = {
      {"added", Change::kAdd, 0, 0, 0, true, 5},
      {"removed", Change::kRemove, 0, 0, 0, true, 2},
      {"added to a hidden window", Change::kAddToHiddenWindow, 0, 0, 0, false, 2},
      {"added hidden", Change::kAddHiddenControl, 0, 0, 0, false, 2},
      {"moved across", Change::kMessage, 104, 40, 0, true, 2},
      {"moved down", Change::kMessage, 105, 30, 0, true, 2},
      {"narrowed", Change::kMessage, 106, 3, 0, true, 2},
      {"shortened", Change::kMessage, 107, 2, 0, true, 2},
      {"moved", Change::kMessage, 115, 30, 20, true, 2},
      {"enlarged", Change::kMessage, 123, 30, 20, true, 5},
      {"moved with its group", Change::kMessage, 158, 20, 0xFFFE, true, 2},
      {"moved by its first id", Change::kMessage, 159, 20, 0xFFFE, true, 2},
      {"moved to where it stands", Change::kMessage, 115, 10, 8, false, 5},
      {"moved while hidden", Change::kMessageToHidden, 115, 30, 20, false, 2},
  };
  // Returns a copy, because the next update paints into the same bitmap.
  const auto screen = [] {
    const uint8_t* p = static_cast<const uint8_t*>(ScreenBitmap.pixels);
    return std::vector<uint8_t>(p, p + ScreenBitmap.width * ScreenBitmap.height);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Window* w = Shown(0, 0, 64, 48);
    AddTestControl(w, Desc(1, 0, 0, 64, 48), 2);
    // Covers the same area on a higher layer but is added unshown, so a control put in it must
    // neither mark nor paint anything.
    Window* hidden = NewWindow(0, 0, 64, 48);
    UiAddWindow(hidden, 2, 0, 0);
    const ControlDesc second = Desc(2, 10, 8, 12, 10, kControlPicture, 0, 2);
    const auto addHidden = [&] {
      auto* c = new TestControl(second, 5);
      // Cleared before the control joins the window, so that it is never visible there, even for a
      // moment.
      c->state &= static_cast<uint16_t>(~kStateVisible);
      WindowAddControl(w, c);
    };
    if (k.change == Change::kRemove || k.change == Change::kMessage) AddTestControl(w, second, 5);
    if (k.change == Change::kMessageToHidden) addHidden();
    // Paints the starting state and empties list 0, so any mark found after the change was made by
    // the change.
    UiUpdateScreen(1, 1);
    ASSERT_TRUE(Rects(0).empty());
    switch (k.change) {
      case Change::kAdd: AddTestControl(w, second, 5); break;
      case Change::kRemove: WindowDeleteControls(w, 2, 65520, nullptr); break;
      case Change::kAddToHiddenWindow: AddTestControl(hidden, second, 5); break;
      case Change::kAddHiddenControl: addHidden(); break;
      case Change::kMessage:
      case Change::kMessageToHidden: WindowSendMessage(w, k.code, 2, k.b, k.c); break;
    }
    EXPECT_EQ(!Rects(0).empty(), k.marked);
    UiUpdateScreen(1, 0);
    const std::vector<uint8_t> painted = screen();
    EXPECT_EQ(painted[12 * 64 + 15], k.atOldPlace);
    // Repaints everything and compares: a pixel the partial update missed, such as a leftover of
    // the old place, would differ here.
    UiUpdateScreen(1, 1);
    EXPECT_TRUE(screen() == painted);
    // Both windows go before the next case; a leftover would still be on the screen under the next
    // pair.
    for (Window* gone : {w, hidden}) {
      UiRemoveWindow(gone);
      WindowDestroy(gone, 1);
    }
  }
}

TEST_F(ScreenUpdate, NothingHappensBeforeTheUiStartsOrWhileTheDisplayChanges) {
  Window* w = Shown(0, 0, 40, 40);
  TestControl* c = AddTestControl(w, Desc(1, 0, 0, 40, 40));
  DisplayChanging = 1;
  UiUpdateScreen(1, 0);
  // Reset before UiStarted is cleared, so that each condition is tested alone.
  DisplayChanging = 0;
  UiStarted = 0;
  UiUpdateScreen(1, 0);
  UiStarted = 1;
  EXPECT_EQ(c->draws, 0);
  // Nothing is marked again here, so this draw proves that the two refused updates kept the
  // pending marks.
  UiUpdateScreen(1, 0);
  EXPECT_EQ(c->draws, 1);
}
}  // namespace
