/*
 * Exercises the clipboard, the screen queries and the input grab with no X11 display behind them.
 */
#include "platform/port/jorv_clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The null backend stands for a display without X11.
TEST(ClipboardTest, WithoutX11TheTextStaysInTheGame) {
  EXPECT_STREQ("", jorv_clipboard_paste());
  jorv_clipboard_copy("abc");
  EXPECT_STREQ("abc", jorv_clipboard_paste());
  EXPECT_STREQ("abc", jorv_clipboard_paste());
  // Copying an empty string clears the held text, which also restores the state that the first
  // check needs if the test is repeated.
  jorv_clipboard_copy("");
  EXPECT_STREQ("", jorv_clipboard_paste());
}

TEST(ClipboardTest, WithoutX11QueriesAnswerZero) {
  int a = -7, b = -7;
  EXPECT_EQ(0, jorv_screen_size(&a, &b));
  EXPECT_EQ(0, jorv_window_geometry(&a, &b));
  EXPECT_EQ(0, jorv_window_position(&a, &b));
  EXPECT_EQ(0, jorv_pointer_position(&a, &b));
  EXPECT_EQ(-7, a);
  EXPECT_EQ(1, jorv_selection_filter(nullptr));
}

TEST(ClipboardTest, TogglingTheGrabTwiceGivesTheFirstModeBack) {
  int first = jorv_toggle_input_grab();
  EXPECT_NE(first, jorv_toggle_input_grab());
  EXPECT_EQ(first, jorv_toggle_input_grab());
  // The fourth toggle makes the count even, so the mode from before the test is back.
  jorv_toggle_input_grab();
}

}  // namespace
