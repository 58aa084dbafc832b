/*
 * Starts programs in process groups of their own, brings up a virtual X server, and drives and
 * photographs one window on it. XServer runs its server as a Child and opens the connection that a
 * GameWindow is built on, so that connection must outlive the window object. Find has to succeed
 * before Move, Click or Capture, since it sets the window and size they use. A table of running
 * groups is shared between Child and the signal handler. Time limits are all measured with NowMs.
 */
#include "tests/e2e/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cdv_e2e {

uint32_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void SleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  // nanosleep writes the time left back into t, so a signal does not shorten the sleep.
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

namespace {

// The process groups still running, for the end by a signal: a time limit
// that stops the driver must leave no game or X server behind.
constexpr int kMaxChildren = 8;
// A slot holding 0 is free. The type is one that a signal handler may read while the main code
// writes it.
volatile sig_atomic_t g_Groups[kMaxChildren];

void Remember(pid_t pid, bool running) {
  for (int i = 0; i < kMaxChildren; ++i)
    if (running ? g_Groups[i] == 0 : g_Groups[i] == pid) {
      g_Groups[i] = running ? pid : 0;
      return;
    }
}

// Only kill and _exit are called, as both are allowed in a signal handler. The exit code follows
// the shell's custom: SIGTERM, 15, gives 143.
void EndAll(int sig) {
  for (int i = 0; i < kMaxChildren; ++i)
    if (g_Groups[i] > 0) kill(-g_Groups[i], SIGKILL);
  _exit(128 + sig);
}

}  // namespace

void EndChildrenOnSignals() {
  struct sigaction a {};
  a.sa_handler = EndAll;
  sigemptyset(&a.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &a, nullptr);
}

bool Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd,
                  const std::string& logPath, std::string* error) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return *error = std::string("fork: ") + std::strerror(errno), false;
  if (pid == 0) {
    setpgid(0, 0);
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      // Each entry needs its '='. "NAME=" has eq 4 and size 5, so the name is removed.
      if (eq + 1 == e.size())
        unsetenv(e.substr(0, eq).c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int null = open("/dev/null", O_RDONLY);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    if (null >= 0) dup2(null, 0);
    execvp(args[0], args.data());
    _exit(127);
  }
  // Parent and child both set the group, so it exists whichever runs first and a kill of -pid can
  // find it.
  setpgid(pid, pid);
  Remember(pid, true);
  pid_ = pid;
  status_ = -1;
  return true;
}

// The child is polled before the clock is checked, so a limit of 0 is a single look. Once reaped,
// pid_ is -1 and later calls return the stored status.
int Child::Wait(int limitMs) {
  if (pid_ < 0) return status_;
  const uint32_t end = NowMs() + static_cast<uint32_t>(limitMs);
  for (;;) {
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // Its group may still hold children of its own (a build's compilers).
      kill(-pid_, SIGKILL);
      Remember(pid_, false);
      pid_ = -1;
      // A death by signal is told apart from a plain exit: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return status_;
    }
    // The signed difference survives the wrap of the 32-bit clock. From 4294967200 with a limit of
    // 200, end is 104; at 4294967290 the difference is -110, so waiting goes on.
    if (static_cast<int32_t>(NowMs() - end) >= 0) return -1;
    SleepMs(20);
  }
}

bool Child::Running() { return pid_ >= 0 && Wait(0) < 0 && pid_ >= 0; }

void Child::Kill() {
  if (pid_ < 0) return;
  kill(-pid_, SIGTERM);
  if (Wait(3000) >= 0) return;
  kill(-pid_, SIGKILL);
  Wait(3000);
}

bool XServer::Start(const std::string& logPath, std::string* error) {
  int fds[2];
  if (pipe(fds) != 0) return *error = "pipe failed", false;
  // The server writes the number of the display it took into the pipe once
  // it accepts connections.
  const std::string fd = std::to_string(fds[1]);
  const bool started = server_.Start({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                      "-noreset"},
                                     {}, "", logPath, error);
  // With this copy left open, read would never report end of file if the server died before naming
  // a display.
  close(fds[1]);
  if (!started) return close(fds[0]), false;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const uint32_t end = NowMs() + 15000;
  // The number may arrive in pieces; the newline marks it as complete.
  while (number.find('\n') == std::string::npos && static_cast<int32_t>(NowMs() - end) < 0) {
    if (poll(&p, 1, 100) <= 0) continue;
    char c[16];
    const ssize_t n = read(fds[0], c, sizeof c);
    if (n <= 0) break;
    number.append(c, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) return *error = "Xvfb named no display (see " + logPath + ")", false;
  display_ = ":" + number.substr(0, number.find('\n'));
  connection_ = XOpenDisplay(display_.c_str());
  if (!connection_) return *error = "cannot open " + display_, false;
  int event = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(connection_, &event, &errorBase, &major, &minor))
    return *error = "the server has no XTEST extension", false;
  return true;
}

void XServer::Stop() {
  // The connection closes while the server still lives, because Xlib's default handler for a lost
  // connection exits the process.
  if (connection_) XCloseDisplay(connection_);
  connection_ = nullptr;
  server_.Kill();
}

namespace {

bool TitleStarts(Display* d, Window w, const std::string& prefix) {
  char* name = nullptr;
  if (!XFetchName(d, w, &name) || !name) return false;
  const bool match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
  XFree(name);
  return match;
}

// The pacing of a hand on the hardware: events a few milliseconds apart.
void Sent(Display* d) {
  // XSync sends the buffered request and waits until the server has handled it, so the pause
  // starts after the event.
  XSync(d, False);
  SleepMs(15);
}

}  // namespace

bool GameWindow::Find(const std::string& titlePrefix, int limitMs) {
  const uint32_t end = NowMs() + static_cast<uint32_t>(limitMs);
  do {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      // The first match wins. A window kept from an earlier call also skips the search, so Forget
      // must come before looking for a new one.
      for (unsigned i = 0; i < count && !window_; ++i) {
        XWindowAttributes a;
        if (TitleStarts(display_, children[i], titlePrefix) && XGetWindowAttributes(display_, children[i], &a) &&
            a.map_state == IsViewable) {
          window_ = children[i];
          width_ = a.width;
          height_ = a.height;
        }
      }
      if (children) XFree(children);
    }
    if (window_) return true;
    SleepMs(100);
  } while (static_cast<int32_t>(NowMs() - end) < 0);
  return false;
}

void GameWindow::Move(int x, int y) {
  int rx = 0, ry = 0;
  Window child = 0;
  // XTest takes positions on the screen, so window coordinates are translated on each move.
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rx, ry, 0);
  Sent(display_);
}

void GameWindow::Button(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, 0);
  Sent(display_);
}

void GameWindow::Click(int x, int y, int button) {
  Move(x, y);
  Button(button, true);
  Button(button, false);
}

void GameWindow::Drag(int x0, int y0, int x1, int y1) {
  Move(x0, y0);
  Button(1, true);
  constexpr int kSteps = 8;
  // Multiplying before dividing makes the last step land exactly on the end point: from 10 to 50
  // the steps are 15, 20 and so on to 50.
  for (int i = 1; i <= kSteps; ++i) Move(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
  Button(1, false);
}

void GameWindow::Key(const std::string& keysym) {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  const KeyCode code = XKeysymToKeycode(display_, sym);
  // An unknown name, or a symbol on no key, gives code 0 and sends nothing.
  if (!code) return;
  XTestFakeKeyEvent(display_, code, True, 0);
  Sent(display_);
  XTestFakeKeyEvent(display_, code, False, 0);
  Sent(display_);
}

void GameWindow::Type(const std::string& text) {
  for (char c : text) Key(std::string(1, c));
}

cdv_test::RgbImage GameWindow::Capture() {
  cdv_test::RgbImage shot;
  if (!window_) return shot;
  XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                            AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = width_;
  shot.height = height_;
  shot.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
  uint8_t* out = shot.rgb.data();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x, out += 3) {
      const unsigned long p = XGetPixel(image, x, y);
      // The shifts fit a layout of eight bits per colour with red on top: 0x336699 becomes 51,
      // 102, 153.
      out[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
      out[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
      out[2] = static_cast<uint8_t>(p & image->blue_mask);
    }
  XDestroyImage(image);
  return shot;
}

}  // namespace cdv_e2e
