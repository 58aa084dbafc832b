// The display going away while the game runs: whichever thread meets the loss
// ends the process there, without exit handlers, so that nothing living as
// long as the process is freed by two threads at once.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/backend/backend.h"
#include "tests/platform/x11/backend_on_server.h"

namespace {

// A process-lifetime object: its destructor must not run when the display
// is lost (it would run on the thread that met the loss).
struct LivesAsLongAsTheProcess {
  ~LivesAsLongAsTheProcess() { _exit(7); }
};

TEST(DisplayLoss, EndsTheProcessFromTheThreadThatMetIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  EXPECT_EXIT(
      {
        static LivesAsLongAsTheProcess object;
        if (BackendInitOnServer() != 0) _exit(3);
        Display* d = XOpenDisplay(nullptr);
        if (!d) _exit(4);
        std::thread events([d] {
          shutdown(ConnectionNumber(d), SHUT_RDWR);
          XSync(d, False);
        });
        events.join();
        _exit(5);
      },
      ::testing::ExitedWithCode(1), "The connection to the display was lost; the game ends\\.");
}

}  // namespace
