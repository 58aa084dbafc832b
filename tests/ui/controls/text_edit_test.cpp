// The text edit's loop driven by queued keys on the fake clock.
#include "ui/controls/text_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/port/jorv_clipboard.h"
#include "tests/ui/ui_test_support.h"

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
}  // namespace
