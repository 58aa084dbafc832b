// Buttons and toggle buttons driven by scripted input through the queue.
#include "ui/controls/button.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/toggle_button.h"

namespace {
using ui_test::Desc;
using ui_test::Msg;
using ui_test::Queue;
using ui_test::UiTest;

// The window sits at 0,0, so window and screen positions agree: the button covers 10 to 29 by 10
// to 19, which puts 12,12 inside it and 40,40 outside.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    win_ = Shown(0, 0, 64, 48);
    ButtonDesc d;
    static_cast<ControlDesc&>(d) = Desc(5, 10, 10, 20, 10, kControlButton);
    d.hotKeys[0] = 98;  // b
    button_ = ButtonCreate(nullptr, &d);
    WindowAddControl(win_, button_);
  }
  Window* win_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(ButtonTest, SlidingOffCancelsTheClickAndSlidingBackRestoresIt) {
  // Press, slide off, release: 202 and no 203.
  Queue(6, 40, 40, 0x400);
  Queue(3, 40, 40);
  // The one call with the press also consumes the queued moves and the release, so they have to be
  // queued before it.
  UiMessage m = Msg(2, 0, 0, 0, 12, 12);
  EXPECT_EQ(button_->HandleMessage(&m), 0);
  EXPECT_FALSE(button_->state & kStatePressed);
  // Press, slide off, slide back, release: the click comes.
  Queue(6, 40, 40, 0x400);
  Queue(6, 12, 12, 0x400);
  Queue(3, 12, 12);
  m = Msg(2, 0, 0, 0, 12, 12);
  EXPECT_EQ(button_->HandleMessage(&m), 1);
  EXPECT_EQ(m.code, 203u);
  EXPECT_EQ(m.a, 5u);
  EXPECT_EQ(m.source, button_);
}

TEST_F(ButtonTest, ATogglingButtonReportsOnlyItsReleaseAndFlipsItsCheck) {
  button_->toggles = 1;
  UiMessage m = Msg(2, 0, 0, 0, 12, 12);
  EXPECT_EQ(button_->HandleMessage(&m), 0);  // its 202 goes nowhere
  EXPECT_TRUE(button_->state & kStatePressed);
  // A toggling button doesn't wait for the release inside the press, so the release is sent as a
  // message of its own.
  m = Msg(3, 0, 0, 0, 12, 12);
  EXPECT_EQ(button_->HandleMessage(&m), 1);
  EXPECT_EQ(m.code, 203u);
  EXPECT_TRUE(button_->state & kStateChecked);
  m = Msg(2, 0, 0, 0, 12, 12);
  button_->HandleMessage(&m);
  m = Msg(3, 0, 0, 0, 12, 12);
  button_->HandleMessage(&m);
  EXPECT_FALSE(button_->state & kStateChecked);
}

TEST_F(ButtonTest, HotKeysPressWithoutCtrlAndTheKeyUpCompletesEvenWithCtrl) {
  UiMessage m = Msg(7, 0, 98);
  m.d = 4;  // Ctrl
  EXPECT_EQ(button_->HandleMessage(&m), 1);
  // The result is 1 both here and for the accepted key, so the code tells them apart: 7 is passed
  // on as it came, 202 is a press.
  EXPECT_EQ(m.code, 7u);
  EXPECT_FALSE(button_->state & kStatePressed);
  m = Msg(7, 0, 98);
  EXPECT_EQ(button_->HandleMessage(&m), 1);
  EXPECT_EQ(m.code, 202u);
  m = Msg(8, 0, 98);
  m.d = 4;
  EXPECT_EQ(button_->HandleMessage(&m), 1);
  EXPECT_EQ(m.code, 203u);
}

TEST_F(ButtonTest, AFifthHotKeyChangesNothing) {
  // The fixture's 98 fills the first of four slots, so 120 to 122 take the rest and 123 finds
  // none.
  for (uint16_t key : {120, 121, 122, 123}) {
    UiMessage m = Msg(152, 5, key);
    button_->HandleMessage(&m);
  }
  const uint16_t expected[4] = {98, 120, 121, 122};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(button_->hotKeys[i], expected[i]);
}

TEST_F(ButtonTest, TheLayoutsHotKeyCodesBecomeKeySymbols) {
  // 66 to 98 turns a capital into its small letter, 50 stays itself, and 112 and 123 both move up
  // by 170. Codes without a symbol, here 47 and 200, give 0.
  const struct {
    uint16_t code, symbol;
  } cases[] = {{8, 8},     {33, 280}, {36, 278}, {38, 273}, {46, 127}, {50, 50},  {66, 98},
               {104, 264}, {109, 269}, {112, 282}, {123, 293}, {187, 61}, {189, 45}, {200, 0}, {47, 0}};
  for (const auto& c : cases) EXPECT_EQ(HotKeyFromLayoutCode(c.code), c.symbol) << c.code;
}

// Three members of group 1 stacked in rows of ten: ids 20, 21 and 22 at y 0, 10 and 20, with the
// first checked.
class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    win_ = Shown(0, 0, 64, 48);
    for (int i = 0; i < 3; ++i) {
      ToggleDesc d;
      static_cast<ControlDesc&>(d) = Desc(static_cast<uint16_t>(20 + i), 0, i * 10, 30, 10, kControlToggleButton);
      d.radioGroup = 1;
      d.checked = i == 0;
      radio_[i] = ToggleCreate(nullptr, &d);
      WindowAddControl(win_, radio_[i]);
    }
  }
  Window* win_ = nullptr;
  ToggleButton* radio_[3] = {};
};

TEST_F(ToggleTest, ARadioGroupKeepsOneMemberChecked) {
  UiMessage m = Msg(2, 0, 0, 0, 5, 5);
  EXPECT_EQ(radio_[0]->HandleMessage(&m), 0);  // already checked: stays, reports nothing
  EXPECT_EQ(radio_[0]->checked, 1u);
  // 5,15 lies in the second row, so dispatch finds id 21. The one message that comes out reports
  // 21 with its new check, 1; member 0 is unchecked without a report in it.
  m = Msg(2, 0, 0, 0, 5, 15);
  EXPECT_EQ(WindowDispatch(win_, &m), 1);
  EXPECT_EQ(m.code, 202u);
  EXPECT_EQ(m.a, 21u);
  EXPECT_EQ(m.b, 1u);
  EXPECT_EQ(radio_[0]->checked, 0u);
  EXPECT_EQ(radio_[1]->checked, 1u);
  // 121 with 0 unchecks the member; the group is clear.
  WindowSendMessage(win_, 121, 21, 0, 0);
  for (ToggleButton* t : radio_) EXPECT_EQ(t->checked, 0u);
}

TEST_F(ToggleTest, ALayoutToggleWithoutACaptionHasAnEmptyOne) {
  uint8_t record[kToggleRecordBytes] = {};
  // Bytes 2 and 3 hold the type, low byte first, so 0 and 1 make 256.
  record[2] = 0;
  record[3] = 1;
  Control* t = ToggleLoad(record, sizeof record, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(static_cast<ToggleButton*>(t)->caption, "");
  // The toggle was never added to a window, so the test destroys it itself.
  t->Destroy(1);
}
}  // namespace
