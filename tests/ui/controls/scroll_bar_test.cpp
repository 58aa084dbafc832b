// Scroll bars: paging, dragging, ranges and the arrow buttons.
#include "ui/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"

namespace {
using ui_test::Desc;
using ui_test::Msg;
using ui_test::UiTest;

class ScrollBarTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    win_ = Shown(0, 0, 64, 48);
    ScrollBarDesc d;
    static_cast<ControlDesc&>(d) = Desc(9, 0, 0, 10, 130, kControlScrollBar);
    d.range = 100;
    d.step = 10;
    bar_ = ScrollBarCreate(nullptr, &d);
    WindowAddControl(win_, bar_);
    // A track of 100 pixels from y 10, a thumb of 10: 90 pixels of travel.
    bar_->w = 10;
    bar_->h = 130;
    bar_->trackY0 = 10;
    bar_->trackY1 = 110;
    bar_->thumbW = 10;
    bar_->thumbH = 10;
    bar_->travel = 90;
  }
  int Press(int y) {
    UiMessage m = Msg(2, 0, 0, 0, 5, y);
    return bar_->HandleMessage(&m);
  }
  Window* win_ = nullptr;
  ScrollBar* bar_ = nullptr;
};

TEST_F(ScrollBarTest, ARangeOfOneIgnoresPressesAndCentresTheThumb) {
  ScrollBarSetRange(bar_, 1);
  EXPECT_EQ(Press(50), 1);
  EXPECT_EQ(bar_->position, 0u);
  EXPECT_EQ(ScrollBarThumbOffset(bar_), 45);
}

TEST_F(ScrollBarTest, ClicksInTheTrackPageByOneLessThanTheStep) {
  EXPECT_EQ(Press(100), 0);  // below the thumb at the top
  EXPECT_EQ(bar_->position, 9u);
  EXPECT_EQ(Press(12), 0);  // above it now
  EXPECT_EQ(bar_->position, 0u);
}

TEST_F(ScrollBarTest, DraggingTheThumbClampsAndAnyReleaseEndsIt) {
  EXPECT_EQ(Press(12), 0);  // on the thumb
  EXPECT_EQ(bar_->dragging, 1u);
  UiMessage move = Msg(6, 0, 0, 0, 5, 400);
  move.d = 0x400;
  EXPECT_EQ(bar_->HandleMessage(&move), 0);
  EXPECT_EQ(bar_->position, 99u);
  move = Msg(6, 0, 0, 0, 5, -300);
  move.d = 0x400;
  bar_->HandleMessage(&move);
  EXPECT_EQ(bar_->position, 0u);
  UiMessage up = Msg(3, 0, 0, 0, 60, 40);
  EXPECT_EQ(bar_->HandleMessage(&up), 0);
  EXPECT_EQ(bar_->dragging, 0u);
}

TEST_F(ScrollBarTest, ARangeBelowThePositionMovesItToTheLast) {
  ScrollBarSetPos(bar_, 80, 0);
  UiMessage m = Msg(119, 9, 50);
  bar_->HandleMessage(&m);
  EXPECT_EQ(bar_->position, 49u);
}

TEST_F(ScrollBarTest, TheSecondArrowAtTheEndChangesNothingAndMakesNoScrollSound) {
  ScrollBarSetPos(bar_, 99, 0);
  ASSERT_NE(bar_->secondButton, nullptr);
  g_ControlLastSound = 0;
  UiMessage m = Msg(203, bar_->secondButtonId);
  m.source = bar_->secondButton;
  EXPECT_EQ(bar_->HandleMessage(&m), 0);
  EXPECT_EQ(bar_->position, 99u);
  EXPECT_NE(g_ControlLastSound, kSoundScroll);
  m = Msg(203, bar_->firstButtonId);
  m.source = bar_->firstButton;
  const uint32_t before = g_ControlSoundsPlayed;
  EXPECT_EQ(bar_->HandleMessage(&m), 0);
  EXPECT_EQ(bar_->position, 98u);
  EXPECT_EQ(g_ControlSoundsPlayed, before);  // the button's own click sound plays instead
}

TEST_F(ScrollBarTest, AnEmptyTravelKeepsTheThumbAtTheStartAndComputesNoPosition) {
  bar_->travel = -4;
  EXPECT_EQ(ScrollBarThumbOffset(bar_), 0);
  bar_->step = 0;
  EXPECT_EQ(Press(60), 0);
  EXPECT_EQ(bar_->position, 0u);
}

// Caps, margins and thumbs come from layout files: any 32-bit values leave
// no travel (and no undefined arithmetic) when they outgrow the track, and
// presses and drags on such a bar move nothing.
TEST_F(ScrollBarTest, LayoutValuesOfAnySizeLeaveNoTravel) {
  struct Case {
    uint32_t horizontal, cap, margin;
  } cases[] = {
      {0, 0x40000000u, 0},           // twice the cap is the most negative int
      {1, 0x40000000u, 0},
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {1, 0, 0x80000000u},
  };
  for (const Case& k : cases) {
    ScrollBarDesc d;
    static_cast<ControlDesc&>(d) = Desc(20, 0, 0, 10, 130, kControlScrollBar);
    d.range = 100;
    d.horizontal = k.horizontal;
    d.capW = d.capH = k.cap;
    d.margin = k.margin;
    ScrollBar* bar = ScrollBarCreate(nullptr, &d);
    WindowAddControl(win_, bar);
    EXPECT_LE(bar->travel, 0) << k.cap << " " << k.margin;
    EXPECT_EQ(ScrollBarThumbOffset(bar), 0);
    UiMessage press = Msg(2, 0, 0, 0, 5, 5);
    bar->HandleMessage(&press);
    UiMessage drag = Msg(6, 0, 0, 0, 5, 60);
    bar->HandleMessage(&drag);
    EXPECT_EQ(bar->position, 0u);
    WindowDeleteControls(win_, 20, 65520, nullptr);
  }
}

TEST_F(ScrollBarTest, DeletingTheBarTakesItsArrowButtons) {
  int controls = 0;
  for (Control* c = win_->firstControl; c; c = c->next) ++controls;
  EXPECT_EQ(controls, 3);
  WindowDeleteControls(win_, 9, 65520, nullptr);
  EXPECT_EQ(win_->firstControl, nullptr);
}
}  // namespace
