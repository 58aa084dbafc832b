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
  EXPECT_EQ(Rects(0), (std::vector<DirtyRect>{{0, 0, 39, 39}}));
  EXPECT_STREQ(NullBackendJournal(), "");
  RepaintHoldCount = 0;
}

TEST_F(ScreenUpdate, InvalidateAllWithoutPresentRepaintsEverythingAndPresentsNothing) {
  Window* w = Shown(10, 10, 20, 20);
  TestControl* c = AddTestControl(w, Desc(1, 0, 0, 20, 20), 9);
  UiFreeDirtyRects();
  UiUpdateScreen(0, 1);
  EXPECT_EQ(c->draws, 1);
  EXPECT_EQ(static_cast<uint8_t*>(ScreenBitmap.pixels)[15 * 64 + 15], 9);
  EXPECT_STREQ(NullBackendJournal(), "");
  EXPECT_TRUE(Rects(0).empty());
}

TEST_F(ScreenUpdate, PresentsExactlyTheDirtyRectanglesWithThePresentList) {
  Shown(0, 0, 64, 48);
  UiFreeDirtyRects();
  UiAddDirtyRect(2, 3, 11, 8, 0);
  UiAddDirtyRect(30, 30, 39, 39, 1);
  UiUpdateScreen(1, 0);
  EXPECT_STREQ(NullBackendJournal(), "update 30,30 10x10;update 2,3 10x6;");
  EXPECT_EQ(RepaintRequested, 0);
}

TEST_F(ScreenUpdate, AControlUnderAnUpperOpaqueRegionIsNotDrawn) {
  Window* low = Shown(0, 0, 64, 48);
  TestControl* under = AddTestControl(low, Desc(1, 20, 20, 10, 10));
  TestControl* beside = AddTestControl(low, Desc(2, 0, 0, 10, 10));
  Window* high = Shown(10, 10, 40, 30);
  high->opaqueW = 40;
  high->opaqueH = 30;
  UiInvalidateScreen();
  UiUpdateScreen(1, 0);
  EXPECT_EQ(under->draws, 0);
  EXPECT_EQ(beside->draws, 1);
}

// A control that comes into a shown window, or leaves it, is painted by the
// next update: the screen that update leaves is the screen drawn whole.
// Nothing is marked for a change nobody can see.
TEST_F(ScreenUpdate, AControlAddedOrRemovedIsPaintedByTheNextUpdate) {
  enum class Change { kAdd, kRemove, kAddToHiddenWindow, kAddHiddenControl };
  struct Case {
    const char* name;
    Change change;
    bool marked;
  };
  const Case cases[] = {
      {"added", Change::kAdd, true},
      {"removed", Change::kRemove, true},
      {"added to a hidden window", Change::kAddToHiddenWindow, false},
      {"added hidden", Change::kAddHiddenControl, false},
  };
  const auto screen = [] {
    const uint8_t* p = static_cast<const uint8_t*>(ScreenBitmap.pixels);
    return std::vector<uint8_t>(p, p + ScreenBitmap.width * ScreenBitmap.height);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Window* w = Shown(0, 0, 64, 48);
    AddTestControl(w, Desc(1, 0, 0, 64, 48), 2);
    Window* hidden = NewWindow(0, 0, 64, 48);
    UiAddWindow(hidden, 2, 0, 0);
    if (k.change == Change::kRemove) AddTestControl(w, Desc(2, 10, 8, 12, 10), 5);
    UiUpdateScreen(1, 1);
    ASSERT_TRUE(Rects(0).empty());
    switch (k.change) {
      case Change::kAdd: AddTestControl(w, Desc(2, 10, 8, 12, 10), 5); break;
      case Change::kRemove: WindowDeleteControls(w, 2, 65520, nullptr); break;
      case Change::kAddToHiddenWindow: AddTestControl(hidden, Desc(2, 10, 8, 12, 10), 5); break;
      case Change::kAddHiddenControl: {
        auto* c = new TestControl(Desc(2, 10, 8, 12, 10), 5);
        c->state &= static_cast<uint16_t>(~kStateVisible);
        WindowAddControl(w, c);
        break;
      }
    }
    EXPECT_EQ(!Rects(0).empty(), k.marked);
    UiUpdateScreen(1, 0);
    const std::vector<uint8_t> painted = screen();
    EXPECT_EQ(painted[12 * 64 + 15], k.change == Change::kAdd ? 5 : 2);
    UiUpdateScreen(1, 1);
    EXPECT_TRUE(screen() == painted);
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
  DisplayChanging = 0;
  UiStarted = 0;
  UiUpdateScreen(1, 0);
  UiStarted = 1;
  EXPECT_EQ(c->draws, 0);
  UiUpdateScreen(1, 0);
  EXPECT_EQ(c->draws, 1);
}
}  // namespace
