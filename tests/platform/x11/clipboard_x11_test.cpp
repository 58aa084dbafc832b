// The clipboard between the game and other X clients. The other clients are
// a second connection of the test itself, or a forked helper when it must
// answer while the game waits.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_video.h"
#include "platform/port/jorv_clipboard.h"
#include "tests/platform/x11/backend_on_server.h"
#include "tests/platform/x11/text_edit_keys.h"

namespace {

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(0, BackendInitOnServer()) << BackendGetError();
    ASSERT_NE(nullptr, BackendSetVideoMode(640, 480, 16, 0)) << BackendGetError();
    jorv_enable_selection_events();
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, other_);
    root_ = DefaultRootWindow(other_);
    window_ = XCreateSimpleWindow(other_, root_, 0, 0, 10, 10, 0, 0, 0);
    XSync(other_, False);
  }
  void TearDown() override {
    if (helper_ > 0) {
      kill(helper_, SIGKILL);
      waitpid(helper_, nullptr, 0);
    }
    if (other_) XCloseDisplay(other_);
    BackendQuit();
  }

  static void Pump() {
    BackendEvent ev;
    while (BackendPollEvent(&ev)) {
    }
  }

  std::string CutBuffer() {
    int n = 0;
    char* bytes = XFetchBytes(other_, &n);
    std::string s(bytes ? bytes : "", bytes ? n : 0);
    if (bytes) XFree(bytes);
    return s;
  }

  // Asks the PRIMARY owner for STRING the way another program would, letting
  // the game handle its events meanwhile. False when no answer came.
  bool RequestPrimary(std::string* text) {
    Atom property = XInternAtom(other_, "CDV_TEST_PASTE", False);
    XConvertSelection(other_, XA_PRIMARY, XA_STRING, property, window_, CurrentTime);
    XFlush(other_);
    XEvent ev;
    for (int i = 0; i < 600; ++i) {
      Pump();
      if (XCheckTypedWindowEvent(other_, window_, SelectionNotify, &ev)) {
        if (ev.xselection.property == None) return false;
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(other_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after,
                           &data);
        EXPECT_EQ(XA_STRING, type);
        *text = std::string(reinterpret_cast<char*>(data), n);
        XFree(data);
        return true;
      }
      usleep(5000);
    }
    return false;
  }

  // A forked client that owns PRIMARY: it answers every request with text,
  // or never answers when text is null.
  void StartOwner(const char* text) {
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    helper_ = fork();
    if (helper_ == 0) {
      Display* d = XOpenDisplay(nullptr);
      if (!d) _exit(1);
      Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
      XSetSelectionOwner(d, XA_PRIMARY, w, CurrentTime);
      XSync(d, False);
      if (write(ready[1], "x", 1) != 1) _exit(1);
      for (;;) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type != SelectionRequest || !text) continue;
        const XSelectionRequestEvent& req = ev.xselectionrequest;
        XChangeProperty(d, req.requestor, req.property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
        XEvent reply;
        std::memset(&reply, 0, sizeof reply);
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = req.requestor;
        reply.xselection.selection = req.selection;
        reply.xselection.target = req.target;
        reply.xselection.property = req.property;
        reply.xselection.time = req.time;
        XSendEvent(d, req.requestor, False, 0, &reply);
        XFlush(d);
      }
    }
    char byte;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    close(ready[0]);
    close(ready[1]);
  }

  Display* other_ = nullptr;
  Window root_ = 0;
  Window window_ = 0;
  pid_t helper_ = 0;
};

TEST_F(X11Test, CopiedTextReachesOtherClientsWithoutATrailingZero) {
  jorv_clipboard_copy("abc");
  EXPECT_EQ("abc", CutBuffer());
  EXPECT_NE(static_cast<Window>(None), XGetSelectionOwner(other_, XA_PRIMARY));
  std::string text;
  ASSERT_TRUE(RequestPrimary(&text));
  EXPECT_EQ("abc", text);
}

TEST_F(X11Test, PasteOfOurOwnSelectionReadsTheCutBuffer) {
  jorv_clipboard_copy("own text");
  EXPECT_STREQ("own text", jorv_clipboard_paste());
  // While the game owns PRIMARY, what another program left in the cut buffer
  // is what comes back.
  XStoreBytes(other_, "changed", 7);
  XSync(other_, False);
  EXPECT_STREQ("changed", jorv_clipboard_paste());
}

TEST_F(X11Test, PasteAsksAForeignSelectionOwner) {
  jorv_clipboard_copy("ours");
  StartOwner("foreign text");
  EXPECT_STREQ("foreign text", jorv_clipboard_paste());
}

TEST_F(X11Test, PasteFromAnOwnerThatNeverAnswersTimesOut) {
  jorv_clipboard_copy("kept");
  StartOwner(nullptr);
  auto start = std::chrono::steady_clock::now();
  EXPECT_STREQ("kept", jorv_clipboard_paste());
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(ms, static_cast<long>(kJorvPasteWaitMs) - 50);
  EXPECT_LT(ms, static_cast<long>(kJorvPasteWaitMs) + 2000);
}

TEST_F(X11Test, RequestFromAVanishedWindowDoesNotEndTheGame) {
  jorv_clipboard_copy("still here");
  Window ours = XGetSelectionOwner(other_, XA_PRIMARY);
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xselectionrequest.type = SelectionRequest;
  ev.xselectionrequest.owner = ours;
  ev.xselectionrequest.requestor = 0x3ffffff;  // no such window
  ev.xselectionrequest.selection = XA_PRIMARY;
  ev.xselectionrequest.target = XA_STRING;
  ev.xselectionrequest.property = XA_PRIMARY;
  ev.xselectionrequest.time = CurrentTime;
  XSendEvent(other_, ours, False, 0, &ev);
  XSync(other_, False);
  for (int i = 0; i < 40; ++i) {
    Pump();
    usleep(5000);
  }
  EXPECT_STREQ("still here", jorv_clipboard_paste());
  std::string text;
  ASSERT_TRUE(RequestPrimary(&text));
  EXPECT_EQ("still here", text);
}

TEST_F(X11Test, TextTooLargeForOneRequestStaysInTheGame) {
  jorv_clipboard_copy("small");
  std::string big(static_cast<size_t>(XMaxRequestSize(other_)) * 4, 'b');
  jorv_clipboard_copy(big.c_str());
  EXPECT_EQ("small", CutBuffer());
}

TEST_F(X11Test, CutBufferTooLargeForOneRequestIsNotPasted) {
  jorv_clipboard_copy("kept");
  // Xlib sends this as one big request; the game would have to answer others
  // with more than one.
  std::string big(static_cast<size_t>(XMaxRequestSize(other_)) * 4 + 16, 'b');
  XStoreBytes(other_, big.data(), static_cast<int>(big.size()));
  XSync(other_, False);
  ASSERT_EQ(big.size(), CutBuffer().size());
  EXPECT_STREQ("kept", jorv_clipboard_paste());
}

// A text edit's Ctrl+c, Ctrl+u and Ctrl+v through the X server: the copy
// reaches other clients and the paste brings the text back; a paste while
// another client owns the selection takes that client's text, without the
// characters an edit refuses.
TEST_F(X11Test, TextEditCopiesAndPastesThroughTheServer) {
  const EditKey copy{'c', 3, kEditKeyCtrl}, empty{'u', 21, kEditKeyCtrl}, paste{'v', 22, kEditKeyCtrl};
  EXPECT_EQ(RunTextEdit("round trip", {copy, empty, paste}), "round trip");
  EXPECT_EQ("round trip", CutBuffer());
  std::string text;
  ASSERT_TRUE(RequestPrimary(&text));
  EXPECT_EQ("round trip", text);
  StartOwner("from [afar]");
  EXPECT_EQ(RunTextEdit("kept", {empty, paste}), "from afar");
}

TEST_F(X11Test, QueriesDescribeTheScreenWindowAndPointer) {
  int w = 0, h = 0;
  ASSERT_EQ(1, jorv_screen_size(&w, &h));
  EXPECT_EQ(DisplayWidth(other_, DefaultScreen(other_)), w);
  EXPECT_EQ(DisplayHeight(other_, DefaultScreen(other_)), h);
  ASSERT_EQ(1, jorv_window_geometry(&w, &h));
  EXPECT_EQ(640, w);
  EXPECT_EQ(480, h);
  int x = -1, y = -1;
  ASSERT_EQ(1, jorv_window_position(&x, &y));
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  XWarpPointer(other_, None, root_, 0, 0, 0, 0, 123, 45);
  XSync(other_, False);
  ASSERT_EQ(1, jorv_pointer_position(&x, &y));
  EXPECT_EQ(123, x);
  EXPECT_EQ(45, y);
}

TEST_F(X11Test, TogglingTheGrabTwiceGivesTheFirstModeBack) {
  int first = jorv_toggle_input_grab();
  EXPECT_EQ(1, first);
  EXPECT_EQ(0, jorv_toggle_input_grab());
}

}  // namespace
