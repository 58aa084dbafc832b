// The text edit's loop driven by queued keys on the fake clock.
#include "ui/controls/text_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/port/jorv_clipboard.h"
#include "tests/engine/font_fixture.h"
#include "engine/draw_bounds.h"
#include "tests/ui/ui_test_support.h"
#include "ui/controls/control_draw.h"

namespace {
using ui_test::Desc;
using ui_test::UiTest;

void Key(uint32_t symbol, uint32_t character, uint32_t flags = 0) {
  InputEvent e{};
  e.type = 7;
  e.key = symbol;
  e.character = character;
  e.flags = flags;
  InputQueuePush(e);
}
void Type(const char* s) {
  for (; *s; ++s) Key(static_cast<unsigned char>(*s), static_cast<unsigned char>(*s));
}

class TextEditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    win_ = Shown(0, 0, 64, 48);
    edit_ = Make(0);
    // Each pass without a key moves the fake clock on by 100 ms.
    g_UiGameHooks.idle = [] { NullBackendSetTicks(BackendGetTicks() + 100); };
  }
  TextEdit* Make(uint32_t style, uint32_t keep = 1, uint32_t fileNames = 0) {
    TextEditDesc d;
    static_cast<ControlDesc&>(d) = Desc(40, 0, 0, 60, 10, kControlTextEdit, 0, 0, style);
    d.keepText = keep;
    d.maxLength = 8;
    d.fileNameChars = fileNames;
    d.text = "old";
    TextEdit* e = EditCreate(nullptr, &d);
    WindowAddControl(win_, e);
    return e;
  }
  std::string Run(TextEdit* e) {
    UiMessage m{};
    EditBegin(e, &m);
    EXPECT_EQ(m.code, 202u);
    EXPECT_EQ(m.a, 40u);
    return e->text;
  }
  Window* win_ = nullptr;
  TextEdit* edit_ = nullptr;
};

TEST_F(TextEditTest, WithoutKeepTextTheEditStartsEmptyAndEscapeBringsTheTextBack) {
  TextEdit* e = Make(0, 0);
  Type("ab");
  Key(13, 13);
  EXPECT_EQ(Run(e), "ab");
  Type("xy");
  Key(27, 27);
  EXPECT_EQ(Run(e), "ab");
}

TEST_F(TextEditTest, TypingStopsAtTheLongestTextAndRefusedCharactersAreLeftOut) {
  Type("12[3{4}5|");
  Type("6789");
  Key(13, 13);
  EXPECT_EQ(Run(edit_), "old12345");
  TextEdit* names = Make(0, 0, 1);
  Type("a?b\\c:d");
  Key(13, 13);
  EXPECT_EQ(Run(names), "abcd");
}

// The text holds one byte a character: a key whose character lies beyond
// Latin-1 (a Polish, Cyrillic or euro key) adds nothing, where its low byte
// would put a different letter, a digit or a control code in its place.
TEST_F(TextEditTest, CharactersBeyondLatin1AreLeftOut) {
  Key(0, 0xE9);
  for (uint32_t wide : {0x141u, 0x416u, 0x434u, 0x20ACu, 0x11Eu, 0x10Au}) Key(0, wide);
  Key('z', 'z');
  Key(13, 13);
  EXPECT_EQ(Run(edit_), "old\xE9z");
}

TEST_F(TextEditTest, CopyEmptyAndPasteBringTheTextBack) {
  jorv_clipboard_copy("");
  Key('c', 3, 4);
  Key('u', 21, 4);
  Key(13, 13);
  EXPECT_EQ(Run(edit_), "");
  Key('v', 22, 4);
  Key(13, 13);
  EXPECT_EQ(Run(edit_), "old");
  jorv_clipboard_copy("a[b]cdefghij");
  Key('v', 22, 4);
  Key(13, 13);
  EXPECT_EQ(Run(edit_), "oldabcde");  // refused characters skipped, up to the longest text
}

// Typing that would need more lines than the edit shows is taken back. With
// font 2 (8-pixel glyphs, 5 pixels between lines) 21 pixels hold two lines
// and 20 only one; without glyphs only line breaks (Tab) make lines. A break
// at the very end opens no line of its own until something follows it.
TEST_F(TextEditTest, TypingThatNeedsOneLineMoreThanFitIsTakenBack) {
  Font font;
  FontInit(&font, 2, nullptr);
  const struct {
    int h;
    uint32_t lines;
    const char* text;
  } cases[] = {{21, 2, "ab\ncd\n"}, {20, 1, "ab\n"}, {34, 3, "ab\ncd\nef"}};
  for (const auto& c : cases) {
    TextEditDesc d;
    static_cast<ControlDesc&>(d) = Desc(40, 0, 0, 60, c.h, kControlTextEdit);
    d.maxLength = 20;
    d.text = "";
    TextEdit* e = EditCreate(nullptr, &d);
    e->font = &font;
    WindowAddControl(win_, e);
    EXPECT_EQ(e->visibleLines, c.lines) << c.h;
    Type("ab");
    Key(9, 9);
    Type("cd");
    Key(9, 9);
    Type("ef");
    Key(13, 13);
    EXPECT_EQ(Run(e), c.text) << c.h;
    e->font = nullptr;
  }
}

// With the kit's glyphs, words wrap at the edit's width: typing one letter
// past the longest beginning of a run of words that lays out in the edit's
// one line keeps that beginning.
TEST_F(TextEditTest, TypingThatWrapsPastTheLastLineIsTakenBack) {
  cdv_test::OwnedFont font(2);
  ASSERT_EQ(font.why, "");
  TextEditDesc d;
  static_cast<ControlDesc&>(d) = Desc(40, 0, 0, 40, 12, kControlTextEdit);
  d.maxLength = 40;
  d.text = "";
  TextEdit* e = EditCreate(nullptr, &d);
  e->font = font.get();
  WindowAddControl(win_, e);
  ASSERT_EQ(e->visibleLines, 1u);
  const std::string typed = "ab cd ef gh ij kl mn op";
  size_t fits = 0;
  for (size_t n = 1; n <= typed.size(); ++n) {
    int widest = 0;
    if (TextLineCount(font.get(), typed.substr(0, n).c_str(), 40, &widest) > 1) break;
    fits = n;
  }
  ASSERT_GT(fits, 2u);
  ASSERT_LT(fits, typed.size());
  // Hold the repaints: only the edit's text is under test here.
  RepaintHoldCount = 1;
  ASSERT_NE(typed[fits], ' ');
  Type(typed.substr(0, fits + 1).c_str());
  Key(13, 13);
  EXPECT_EQ(Run(e), typed.substr(0, fits));
  RepaintHoldCount = 0;
  e->font = nullptr;
}

TEST_F(TextEditTest, TheTimeOutEndsAnUntouchedEditAndAKeyCancelsIt) {
  TextEdit* e = Make(kStyleEditTimeOut);
  NullBackendSetTicks(10000);
  EXPECT_EQ(Run(e), "old");
  EXPECT_GE(BackendGetTicks(), 14000u);
  // One key (Left) cancels the time-out: ten seconds later the edit still
  // waits, and only Return ends it.
  static int passes;
  passes = 0;
  g_UiGameHooks.idle = [] {
    NullBackendSetTicks(BackendGetTicks() + 1000);
    if (++passes == 10) Key(13, 13);
  };
  Key(276, 0);
  const uint32_t before = BackendGetTicks();
  EXPECT_EQ(Run(e), "old");
  EXPECT_GE(passes, 10);
  EXPECT_GE(BackendGetTicks() - before, 10000u);
}

TEST_F(TextEditTest, TabAcceptsWithItsStyle) {
  TextEdit* e = Make(kStyleEditTabAccepts);
  Type("z");
  Key(9, 9);
  EXPECT_EQ(Run(e), "oldz");
}

TEST_F(TextEditTest, AModalLoopStartedOnAnEditEndsWithZero) {
  Type("q");
  Key(13, 13);
  EXPECT_EQ(UiDoModal(nullptr, nullptr, 0, 40, 1, 0), 0u);
  EXPECT_STREQ(edit_->text, "oldq");
}

// An edit made at run time without a length limit of its own (a dialog's
// name field) takes what the player types.
TEST_F(TextEditTest, AnEditMadeAtRunTimeHasTheLayoutsDefaultLimit) {
  TextEditDesc d;
  static_cast<ControlDesc&>(d) = Desc(41, 0, 20, 60, 10, kControlTextEdit);
  d.text = "";
  TextEdit* e = EditCreate(nullptr, &d);
  WindowAddControl(win_, e);
  EXPECT_EQ(e->maxLength, kEditDefaultMaxLength);
  ui_test::Queue(2, 5, 25, 0x400);  // the player clicks it and types
  Type("North");
  Key(13, 13);
  ui_test::RunQueuedInput();
  EXPECT_STREQ(e->text, "North");
  d.maxLength = 0;  // a desc that leaves the limit at 0 gets the default too
  TextEdit* zero = EditCreate(nullptr, &d);
  EXPECT_EQ(zero->maxLength, kEditDefaultMaxLength);
  zero->Destroy(1);
}

// The screens' readers: the edit's own text, "" (or null from EditTextOf)
// wherever there is no edit, and copies that always end inside the buffer.
TEST_F(TextEditTest, TheReadersAnswerOnlyForAnEditAndCopyWithinTheBuffer) {
  Control* picture = ui_test::AddTestControl(win_, Desc(50, 0, 20, 10, 10));
  EXPECT_STREQ(EditTextOf(edit_), "old");
  EXPECT_EQ(EditTextOf(picture), nullptr);
  EXPECT_EQ(EditTextOf(nullptr), nullptr);
  const struct {
    Window* window;
    uint32_t id;
    size_t size;
    const char* text;
    const char* copied;
  } cases[] = {
      {win_, 40, 16, "old", "old"},      {win_, 40, 3, "old", "ol"}, {win_, 40, 1, "old", ""},
      {win_, 40, 0, "old", "untouched"}, {win_, 50, 16, "", ""},     {win_, 60, 16, "", ""},
      {nullptr, 40, 16, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(EditFieldText(c.window, c.id), c.text) << c.id << " size " << c.size;
    char to[16] = "untouched";
    EditFieldCopy(c.window, c.id, to, c.size);
    EXPECT_STREQ(to, c.copied) << c.id << " size " << c.size;
  }
}

// The record's vertical placement (0 centre, 1 top, other bottom) places the
// drawn text where MeasureTextInBox (which places the shade) finds it.
TEST_F(TextEditTest, TheDrawnTextAndItsMeasuredBoxShareOneVerticalPlacement) {
  cdv_test::OwnedFont font(2);
  ASSERT_EQ(font.why, "");
  TextEditDesc d;
  static_cast<ControlDesc&>(d) = Desc(41, 2, 2, 50, 40, kControlTextEdit);
  d.text = "Ab";
  TextEdit* e = EditCreate(nullptr, &d);
  e->font = font.get();
  WindowAddControl(win_, e);
  RepaintHoldCount = 1;
  struct Case {
    uint8_t valign;
    const char* where;
  } const cases[] = {{0, "centre"}, {1, "top"}, {2, "bottom"}, {3, "bottom"}};
  for (const Case& c : cases) {
    e->valign = c.valign;
    // Where the glyphs would go, measured.
    MeasureMode = 1;
    ResetDirtyRect();
    e->Draw();
    MeasureMode = 0;
    const int first = DrawBounds.y0, last = DrawBounds.y1;
    ASSERT_GE(first, 0) << c.where;
    int bx = 0, by = 0, bw = 0, bh = 0;
    MeasureTextInBox(font.get(), "Ab", e->justify, ControlTextValign(c.valign), 2, 2, 50, 40, &bx, &by, &bw, &bh);
    // The glyphs lie in the measured box (their outline may reach one pixel
    // above it).
    EXPECT_GE(first, by - 1) << c.where;
    EXPECT_LE(first, by + 1) << c.where;
    EXPECT_LE(last, by + bh - 1) << c.where;
    if (c.valign == 1) {
      EXPECT_LT(last, 2 + 20) << c.where;
    }
    if (c.valign >= 2) {
      EXPECT_GE(first, 2 + 20) << c.where;
    }
  }
  RepaintHoldCount = 0;
  e->font = nullptr;
}
}  // namespace
