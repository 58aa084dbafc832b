// Keys pressed on the X server reach the program as key events carrying
// their characters, also after the display has been closed and opened again
// (as a change of display mode does): a name typed in a text field needs them.
#include <gtest/gtest.h>
// After gtest: Xlib defines names that gtest uses.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_video.h"
#include "platform/backend/backend_x11.h"
#include "tests/platform/x11/backend_on_server.h"

namespace {

struct KeyCase {
  KeySym sym;
  bool shift;
  uint16_t character;
};

class KeyTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display_);
    ASSERT_EQ(0, BackendInitOnServer()) << BackendGetError();
  }
  void TearDown() override {
    BackendQuit();
    if (display_) XCloseDisplay(display_);
  }
  void Open() { ASSERT_NE(nullptr, BackendSetVideoMode(320, 200, 16, 0)) << BackendGetError(); }

  // Puts the pointer in the window, so that it has the keyboard, and drops
  // what the opening queued.
  void Focus() {
    int x = 0, y = 0;
    ASSERT_EQ(1, BackendX11WindowPosition(&x, &y));
    XTestFakeMotionEvent(display_, -1, x + 20, y + 20, 0);
    XSync(display_, False);
    BackendEvent ev;
    for (int i = 0; i < 20; ++i, usleep(10000))
      while (BackendPollEvent(&ev)) {
      }
  }

  // The first key-down event after the key is pressed and released.
  BackendEvent Press(const KeyCase& k) {
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L), code = XKeysymToKeycode(display_, k.sym);
    if (k.shift) XTestFakeKeyEvent(display_, shift, True, 0);
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    if (k.shift) XTestFakeKeyEvent(display_, shift, False, 0);
    XSync(display_, False);
    BackendEvent ev{}, down{};
    // Bounded: two seconds for the server's round trip.
    for (int i = 0; i < 200 && down.type != kBackendEventKeyDown; ++i, usleep(10000))
      while (BackendPollEvent(&ev))
        if (ev.type == kBackendEventKeyDown && ev.sym != 303 && ev.sym != 304 && down.type != kBackendEventKeyDown)
          down = ev;
    return down;
  }

  void ExpectCharacters() {
    const KeyCase cases[] = {{XK_e, false, 'e'}, {XK_e, true, 'E'}, {XK_2, false, '2'},
                             {XK_period, false, '.'}, {XK_BackSpace, false, 8}, {XK_Return, false, 13}};
    for (const KeyCase& k : cases) {
      const BackendEvent ev = Press(k);
      ASSERT_EQ(kBackendEventKeyDown, ev.type) << XKeysymToString(k.sym);
      EXPECT_EQ(k.character, ev.unicode) << XKeysymToString(k.sym) << (k.shift ? " with Shift" : "");
    }
  }

  Display* display_ = nullptr;
};

TEST_F(KeyTranslation, KeysCarryTheirCharactersWhenTranslationIsOn) {
  BackendEnableUnicode(1);
  Open();
  Focus();
  ExpectCharacters();
}

TEST_F(KeyTranslation, TranslationOutlivesTheDisplayOpenedAgain) {
  BackendEnableUnicode(1);
  Open();
  BackendCloseVideo();
  Open();
  Focus();
  ExpectCharacters();
}

TEST_F(KeyTranslation, KeysCarryNoCharacterWhenTranslationIsOff) {
  BackendEnableUnicode(0);
  Open();
  Focus();
  const BackendEvent ev = Press({XK_e, false, 'e'});
  ASSERT_EQ(kBackendEventKeyDown, ev.type);
  EXPECT_EQ(0, ev.unicode);
}

}  // namespace
