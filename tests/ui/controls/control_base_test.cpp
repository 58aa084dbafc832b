/*
 * Drives the handler that controls share, directly and through the window's dispatch, with
 * hand-made messages. A result of 0 means the message was used up; 1 means it goes on, in some
 * cases rewritten, as when press 2 becomes 202 with the control's id and source. Hover, press and
 * capture live in globals that point at a control. Redraw requests gather in a list of dirty
 * rectangles, so the list is emptied just before a step whose redraws are measured. Callbacks and
 * hooks leave text in g_Calls, whose order the tests compare.
 */
#include "ui/controls/control_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/ui/ui_test_support.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::Msg;
using ui_test::TestControl;
using ui_test::UiTest;

// The lambdas given to controls as callbacks capture nothing and can be passed as plain function
// pointers, so what they see has to go through this global.
std::vector<std::string> g_Calls;
void Note(const std::string& s) { g_Calls.push_back(s); }

// The window is at 10,10 and the control at 5,5 inside it, so id 7 of group 3 covers screen
// positions 15 to 24 on both axes. Rectangles left by the setup are dropped, so a test starts from
// an empty list.
class ControlBase : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_Calls.clear();
    win_ = Shown(10, 10, 40, 30);
    c_ = AddTestControl(win_, Desc(7, 5, 5, 10, 10, kControlPicture, 0, 3));
    UiFreeDirtyRects();
  }
  Window* win_ = nullptr;
  TestControl* c_ = nullptr;
};

TEST_F(ControlBase, ALeftPressBecomes202UnlessAPressCallbackTakesIt) {
  UiMessage m = Msg(2, 0, 0, 0, 16, 17);
  EXPECT_EQ(ControlHandleMessage(c_, &m), 1);
  EXPECT_EQ(m.code, 202u);
  EXPECT_EQ(m.a, 7u);
  EXPECT_EQ(m.source, c_);
  EXPECT_TRUE(c_->state & kStatePressed);
  EXPECT_EQ(PressedControl, c_);
  // The release turns into 203 only while the control is pressed, and it ends the press, so the
  // same release a second time goes through as 3.
  UiMessage release = Msg(3, 0, 0, 0, 16, 17);
  EXPECT_EQ(ControlHandleMessage(c_, &release), 1);
  EXPECT_EQ(release.code, 203u);
  EXPECT_EQ(PressedControl, nullptr);
  UiMessage again = Msg(3, 0, 0, 0, 16, 17);  // not pressed: passes unchanged
  EXPECT_EQ(ControlHandleMessage(c_, &again), 1);
  EXPECT_EQ(again.code, 3u);
  c_->pressCallback = [](int id, int x, int y) { Note("press " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y)); };
  // With a callback set the press ends there: the result is 0 and the code stays 2. The callback
  // gets the position inside the control, so 16,17 is reported as 1,2.
  m = Msg(2, 0, 0, 0, 16, 17);
  EXPECT_EQ(ControlHandleMessage(c_, &m), 0);
  EXPECT_EQ(m.code, 2u);
  EXPECT_EQ(g_Calls, std::vector<std::string>{"press 7 1,2"});
  UiMessage outside = Msg(2, 0, 0, 0, 40, 40);
  EXPECT_EQ(ControlHandleMessage(c_, &outside), 1);
  EXPECT_EQ(outside.code, 2u);
}

TEST_F(ControlBase, ARightClickAsksTheInformationHookThenTheHelpHook) {
  c_->helpText = strdup("help!");
  // Returning 0 lets the help hook run; the later version returns 1 and the help hook stays
  // silent. The click is used up either way.
  g_UiGameHooks.rightClickFirst = [](int x, int y, int id, int) {
    Note("first " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(id));
    return 0;
  };
  g_UiGameHooks.rightClickSecond = [](int, int, const char* text) { Note(std::string("second ") + text); };
  UiMessage m = Msg(4, 0, 0, 0, 15, 15);
  EXPECT_EQ(ControlHandleMessage(c_, &m), 0);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"first 15,15 7", "second help!"}));
  g_UiGameHooks.rightClickFirst = [](int, int, int, int) { return 1; };
  g_Calls.clear();
  m = Msg(4, 0, 0, 0, 15, 15);
  EXPECT_EQ(ControlHandleMessage(c_, &m), 0);
  EXPECT_TRUE(g_Calls.empty());
}

// A screen tags a control with the object it stands for; the information
// hook finds the tag on the control the press names.
TEST_F(ControlBase, TheInformationHookReadsTheKindAndIdTheScreenTagged) {
  // Id 8 covers 30 to 39 by 15 to 24 on the screen, so 35,20 hits it and 20,20 hits the untagged
  // control 7.
  ControlDesc d = Desc(8, 20, 5, 10, 10, kControlPicture, 1);
  d.infoKind = kInfoCompany;
  d.infoId = 42;
  AddTestControl(win_, d);
  g_UiGameHooks.rightClickFirst = [](int, int, int id, int) {
    const Control* c = UiFindControl(static_cast<uint32_t>(id));
    // -1 stands for an id that was not found, which keeps it apart from the 0 of an untagged
    // control.
    Note(std::to_string(id) + " " + std::to_string(c ? c->infoKind : -1) + " " + std::to_string(c ? c->infoId : -1));
    return c && c->infoKind != kInfoNone ? 1 : 0;
  };
  g_UiGameHooks.rightClickSecond = [](int, int, const char*) { Note("help"); };
  UiMessage tagged = Msg(4, 0, 0, 0, 35, 20);
  EXPECT_EQ(WindowDispatch(win_, &tagged), 0);
  UiMessage bare = Msg(4, 0, 0, 0, 20, 20);
  EXPECT_EQ(WindowDispatch(win_, &bare), 0);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"8 3 42", "7 0 0", "help"}));
}

TEST_F(ControlBase, OnlyTheTopMostControlUnderThePointerTakesTheHover) {
  TestControl* top = AddTestControl(win_, Desc(8, 5, 5, 10, 10, kControlPicture, 1));
  TestControl* other = c_;
  // The lower control gets the hover first, so the test shows it being taken away as well as given
  // to the one in layer 1.
  ControlSetState(other, kStateHovered, 16, 16);
  EXPECT_EQ(HoveredControl, other);
  UiMessage m = Msg(6, 0, 0, 0, 16, 16);
  WindowDispatch(win_, &m);
  EXPECT_EQ(m.source, top);
  EXPECT_EQ(m.a, 8u);
  EXPECT_EQ(HoveredControl, top);
  EXPECT_FALSE(other->state & kStateHovered);
  EXPECT_TRUE(top->state & kStateHovered);
}

TEST_F(ControlBase, HoverCallbacksGetPositionsAndTheStatusText) {
  // The move callback runs before this one and gets the position inside the control: 17,18 is 2,3.
  // The numbers here are ten higher on each axis, 12,13, and become -1,-1 on leaving. was and
  // entering tell the stages apart: 0 1 on entry, 1 1 while inside, 1 0 on leaving.
  c_->hoverCallback = [](int id, int was, int entering, int x, int y, int, int) {
    Note("hover " + std::to_string(id) + " " + std::to_string(was) + " " + std::to_string(entering) + " " +
         std::to_string(x) + "," + std::to_string(y));
  };
  c_->moveCallback = [](int id, int x, int y) { Note("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y)); };
  c_->statusText = strdup("over it");
  UiMessage m = Msg(6, 0, 0, 0, 17, 18);
  ControlHandleMessage(c_, &m);
  m = Msg(6, 0, 0, 0, 18, 18);
  ControlHandleMessage(c_, &m);
  m = Msg(6, 0, 0, 0, 40, 40);
  m.source = reinterpret_cast<Control*>(win_);  // claimed by someone else
  ControlHandleMessage(c_, &m);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"move 7 2,3", "hover 7 0 1 12,13", "move 7 3,3", "hover 7 1 1 13,13",
                                               "hover 7 1 0 -1,-1"}));
  EXPECT_EQ(HoveredControl, nullptr);
}

TEST_F(ControlBase, HidingAHoveredControlDropsTheHoverAndRedrawsIt) {
  ControlSetState(c_, kStateHovered, 16, 16);
  // Emptied after the hover is set, so the one rectangle found below comes from hiding. Its far
  // corner is inclusive: 15 + 10 - 1 = 24.
  UiFreeDirtyRects();
  ControlClearState(c_, kStateVisible);
  EXPECT_EQ(HoveredControl, nullptr);
  EXPECT_FALSE(c_->state & kStateHovered);
  EXPECT_EQ(Rects(), (std::vector<DirtyRect>{{15, 15, 24, 24}}));
}

// One table over the set and query codes of the base handler.
TEST_F(ControlBase, SetAndQueryCodes) {
  static int hoverCalls;
  struct Case {
    const char* what;
    UiMessage msg;
    int result;
    std::function<bool(TestControl*)> check;
  };
  // Callbacks travel in a message word, so they are cast to an integer. The + in front of the
  // lambdas below makes them function pointers first, since a closure can't be cast this way.
  auto cb = [](auto f) { return reinterpret_cast<uintptr_t>(f); };
  const ControlHoverCallback hover = [](int, int, int, int, int, int, int) { ++hoverCalls; };
  // Some values are wider than their field and only the low part counts: 0x1234 gives text colour
  // 0x34, 0x10021 gives x 0x21, 0x105 gives font 5. Group offsets act as signed 16-bit numbers, so
  // 0xFFFE moves x from 5 to 3. Code 160 takes the bits to keep, not those to clear:
  // ~kStyleRectHit turns a style of kStyleRectHit into 0. Enabling adds to what is set, 1 and 4
  // making 5.
  const Case cases[] = {
      {"101 sets state", Msg(101, 7, kStateChecked), 0, [](TestControl* c) { return (c->state & kStateChecked) != 0; }},
      {"101 other id", Msg(101, 8, kStateChecked), 1, [](TestControl* c) { return !(c->state & kStateChecked); }},
      {"103 text colour", Msg(103, 7, 0x1234), 0, [](TestControl* c) { return c->textColour == 0x34; }},
      {"104 x", Msg(104, 7, 0x10021), 0, [](TestControl* c) { return c->x == 0x21; }},
      {"105 y", Msg(105, 7, 22), 0, [](TestControl* c) { return c->y == 22; }},
      {"106 w", Msg(106, 7, 23), 0, [](TestControl* c) { return c->w == 23; }},
      {"107 h", Msg(107, 7, 24), 0, [](TestControl* c) { return c->h == 24; }},
      {"111 group enable", Msg(111, 3, 4), 1, [](TestControl* c) { return c->enable == 5; }},
      {"144 group disable", Msg(144, 3, 1), 1, [](TestControl* c) { return c->enable == 0; }},
      {"112 status text", Msg(112, 7, reinterpret_cast<uintptr_t>("status")), 0,
       [](TestControl* c) { return c->statusText && std::strcmp(c->statusText, "status") == 0; }},
      {"125 status text passed on", Msg(125, 7, reinterpret_cast<uintptr_t>("later")), 1,
       [](TestControl* c) { return std::strcmp(c->statusText, "later") == 0; }},
      {"112 none", Msg(112, 7, 0), 0, [](TestControl* c) { return c->statusText == nullptr; }},
      {"115 move", Msg(115, 7, 30, 31), 0, [](TestControl* c) { return c->x == 30 && c->y == 31; }},
      {"123 resize", Msg(123, 7, 12, 13), 0, [](TestControl* c) { return c->w == 12 && c->h == 13; }},
      {"126 font number", Msg(126, 7, 0x105), 1, [](TestControl* c) { return c->fontNumber == 5; }},
      {"129 hover callback", Msg(129, 7, cb(hover)), 1, [](TestControl* c) { return c->hoverCallback != nullptr; }},
      {"145 clear state", Msg(145, 7, kStateActive), 0, [](TestControl* c) { return !(c->state & kStateActive); }},
      {"150 redraw", Msg(150, 7), 0, [](TestControl*) { return true; }},
      {"156 hide id", Msg(156, 3), 1, [](TestControl* c) { return c->id == 0; }},
      {"157 restore id", Msg(157, 3), 1, [](TestControl* c) { return c->id == 7; }},
      {"158 move group", Msg(158, 3, 0xFFFE, 3), 1, [](TestControl* c) { return c->x == 3 && c->y == 8; }},
      {"159 move by saved id", Msg(159, 7, 1, 1), 1, [](TestControl* c) { return c->x == 4 && c->y == 9; }},
      {"160 clear style", Msg(160, 7, ~kStyleRectHit), 1,
       [](TestControl* c) { return c->style == 0 && UiDirtyRects(0, nullptr, 0) == 1; }},
      {"161 set style", Msg(161, 7, 0x44), 1,
       [](TestControl* c) { return c->style == 0x44 && UiDirtyRects(0, nullptr, 0) == 1; }},
      {"161 set style already set changes nothing", Msg(161, 7, 0x40), 1,
       [](TestControl* c) { return c->style == 0x40 && UiDirtyRects(0, nullptr, 0) == 0; }},
      {"114 image set none", Msg(114, 7, 0), 0, [](TestControl* c) { return c->imageName == nullptr; }},
      {"114 image set", Msg(114, 7, reinterpret_cast<uintptr_t>("pics.imb")), 0,
       [](TestControl* c) { return std::strcmp(c->imageName, "pics.imb") == 0 && UiDirtyRects(0, nullptr, 0) == 1; }},
      {"122 same name changes nothing", Msg(122, 7, reinterpret_cast<uintptr_t>("PICS.IMB")), 1,
       [](TestControl* c) { return std::strcmp(c->imageName, "pics.imb") == 0 && UiDirtyRects(0, nullptr, 0) == 0; }},
      {"122 another name", Msg(122, 7, reinterpret_cast<uintptr_t>("other.imb")), 1,
       [](TestControl* c) { return std::strcmp(c->imageName, "other.imb") == 0 && UiDirtyRects(0, nullptr, 0) == 1; }},
      {"122 same name (none) changes nothing", Msg(122, 7, 0), 1, [](TestControl* c) { return c->imageName == nullptr; }},
      {"130 enter callback", Msg(130, 7, cb(+[](int, int) {})), 1, [](TestControl* c) { return c->enterCallback != nullptr; }},
      {"131 leave callback", Msg(131, 7, cb(+[](int) { return 0; })), 1,
       [](TestControl* c) { return c->leaveCallback != nullptr; }},
      {"137 draw callback", Msg(137, 7, cb(+[](int, int, int, int) {})), 1,
       [](TestControl* c) { return c->drawCallback != nullptr; }},
      {"138 press callback", Msg(138, 7, cb(+[](int, int, int) {})), 1,
       [](TestControl* c) { return c->pressCallback != nullptr; }},
      {"139 move callback", Msg(139, 7, cb(+[](int, int, int) {})), 1,
       [](TestControl* c) { return c->moveCallback != nullptr; }},
      {"a code past 161", Msg(162, 7, 1), 1, [](TestControl*) { return true; }},
      {"an unknown code", Msg(120, 7, 1), 1, [](TestControl*) { return true; }},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh control, so no row sees the changes of another. It shares id 7 with
    // c_, but the message is handed straight to it and not sent through the window.
    TestControl* control = new TestControl(Desc(7, 5, 5, 10, 10, kControlPicture, 0, 3));
    WindowAddControl(win_, control);
    // The moves build on the one before.
    control->x = 5;
    control->y = 5;
    // The preparation is picked by words in the row's name, so a renamed row has to keep the words
    // matched here. Restoring starts from id 0, the state that 156 leaves.
    if (std::string(c.what).find("restore") != std::string::npos) control->id = 0;
    // 3,8 is where the 158 row ends, so moving by 1,1 must give 4,9.
    if (std::string(c.what).find("saved id") != std::string::npos) control->x = 3, control->y = 8;
    if (std::string(c.what).find("clear style") != std::string::npos) control->style = kStyleRectHit;
    // Matches both 161 rows: 0x44 adds a bit to 0x40 and redraws, while 0x40 changes nothing and
    // must leave no dirty rectangle.
    if (std::string(c.what).find("set style") != std::string::npos) control->style = 0x40;
    if (std::string(c.what).find("group disable") != std::string::npos) control->enable = 1;
    if (std::string(c.what).find("status text passed") != std::string::npos) control->statusText = strdup("x");
    if (std::string(c.what).find("move group") != std::string::npos) control->y = 5;
    // Stored in small letters and compared with PICS.IMB, so the row also shows that names match
    // regardless of case.
    if (std::string(c.what).find("122 same name changes") != std::string::npos) control->imageName = strdup("pics.imb");
    if (std::string(c.what).find("122 another") != std::string::npos) control->imageName = strdup("pics.imb");
    // Must follow the preparation, because some checks count exactly 0 or 1 rectangles and mean
    // those of the message alone.
    UiFreeDirtyRects();
    UiMessage m = c.msg;
    EXPECT_EQ(control->HandleMessage(&m), c.result) << c.what;
    EXPECT_TRUE(c.check(control)) << c.what;
    WindowRemoveControl(win_, control);
  }
}

TEST_F(ControlBase, ATransparentPixelIsNoHitUnlessTheStyleSaysRectangle) {
  TestControl* diamond = AddTestControl(win_, Desc(9, 20, 0, 10, 10, kControlButton, 0, 0, 0), 5, 1);
  EXPECT_TRUE(ControlHitTest(diamond, 35, 15, 1));  // the middle
  EXPECT_FALSE(ControlHitTest(diamond, 30, 10, 1)); // a corner
  // Row 10 of a screen 64 bytes wide, column 30: the corner just tested, as the control starts at
  // 10 + 20, 10 + 0.
  EXPECT_EQ(static_cast<uint8_t*>(ScreenBitmap.pixels)[10 * 64 + 30], 0);  // the pixel is put back
  diamond->style |= kStyleRectHit;
  EXPECT_TRUE(ControlHitTest(diamond, 30, 10, 1));
  diamond->style &= ~kStyleRectHit;
  // Off the screen bitmap: no hit, nothing written.
  win_->x = 50;
  // With the window at 50 the control starts at x 70, beyond the 64 columns, so 75,15 is over the
  // control but off the bitmap.
  EXPECT_FALSE(ControlPixelHit(diamond, 75, 15));
  diamond->style |= kStyleIgnoreClicks;
  // Back in place, so the style alone can be the reason why the middle, a hit before, now misses.
  win_->x = 10;
  EXPECT_FALSE(ControlHitTest(diamond, 35, 15, 1));
}

TEST_F(ControlBase, DestructionForgetsTheHoveredAndPressedControl) {
  // All three globals point at the control before it is removed; one left set would point at a
  // control that no longer exists.
  ControlSetState(c_, kStateHovered | kStatePressed, 16, 16);
  CaptureControl = c_;
  WindowRemoveControl(win_, c_);
  EXPECT_EQ(HoveredControl, nullptr);
  EXPECT_EQ(PressedControl, nullptr);
  EXPECT_EQ(CaptureControl, nullptr);
}

TEST_F(ControlBase, DescriptorBytesAreReadLittleEndian) {
  uint8_t b[53];
  // Each byte holds its offset plus one, so a wrong value tells which offset it was read from:
  // infoKind 0x1B1A comes from offsets 25 and 26, low byte first.
  for (int i = 0; i < 53; ++i) b[i] = static_cast<uint8_t>(i + 1);
  ControlDesc d;
  ControlDescRead(b, &d);
  EXPECT_EQ(d.id, 0x0201);
  EXPECT_EQ(d.type, 0x0403);
  EXPECT_EQ(d.layer, 5);
  EXPECT_EQ(d.group, 0x0706);
  EXPECT_EQ(d.x, 0x0908);
  EXPECT_EQ(d.y, 0x0B0A);
  EXPECT_EQ(d.w, 0x0D0C);
  EXPECT_EQ(d.h, 0x0F0E);
  EXPECT_EQ(d.justify, 17);
  EXPECT_EQ(d.valign, 18);
  EXPECT_EQ(d.imageColour, 0x1413);
  EXPECT_EQ(d.pressSound, 22);
  EXPECT_EQ(d.leaveSound, 25);
  EXPECT_EQ(d.infoKind, 0x1B1A);  // the information kind and id
  EXPECT_EQ(d.infoId, 0x1D1C);
  EXPECT_EQ(d.style, 0x23222120u);
  EXPECT_EQ(d.fontNumber, 36);
  EXPECT_EQ(d.textColour, 37);
  // The bytes behind the text colour, 37 to 52, are not zero here, yet the pointers come out null:
  // neither is taken from the record.
  EXPECT_EQ(d.statusText, nullptr);
  EXPECT_EQ(d.parent, nullptr);
}
}  // namespace
