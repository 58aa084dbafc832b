// Times two programs from exec to their first presented frame, side by side
// on one X display: a bare SDL program and the game. Nothing is added to
// either program; both are watched from outside:
//   - the first frame is the first drawing in a window the program made that
//     the X server reports (Damage extension), so holds on the screen, and
//     that leaves something other than black in the middle of the window (the
//     server's own painting of a new window's black background is reported
//     too, and passed over);
//   - the game's own part starts when it first opens the main pack (inotify).
// The programs run in turns, each stopped (SIGKILL) once its frame is seen;
// a first round of each warms the caches and is not counted.
//
//   cdv_startup_timing [-n ROUNDS] [-p PACK] [--cold] BARE [ARGS] -- GAME [ARGS]
//
// --cold drops the pack's pages from the page cache before each run of the
// game (posix_fadvise on the pack alone), as after a reboot.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kGiveUpMs = 30000;

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Windows vanish under the watcher (the programs are stopped): their errors
// are expected.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct Watcher {
  Display* display = nullptr;
  int damageEvent = 0;
  std::vector<Damage> damages;

  // Follows a new window: its own drawing and the windows made inside it.
  void Watch(Window w) {
    XSelectInput(display, w, SubstructureNotifyMask);
    damages.push_back(XDamageCreate(display, w, XDamageReportNonEmpty));
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) Watch(children[i]);
      if (children) XFree(children);
    }
  }
  // Whether the middle of the window shows more than black.
  bool ShowsPicture(Drawable w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return false;
    const int sw = std::min(a.width, 256), sh = std::min(a.height, 192);
    XImage* im = XGetImage(display, w, (a.width - sw) / 2, (a.height - sh) / 2, sw, sh, AllPlanes, ZPixmap);
    if (!im) return false;
    bool picture = false;
    for (int y = 0; y < sh && !picture; ++y)
      for (int x = 0; x < sw && !picture; ++x) picture = XGetPixel(im, x, y) != 0;
    XDestroyImage(im);
    return picture;
  }
  void Forget() {
    for (Damage d : damages) XDamageDestroy(display, d);
    damages.clear();
    XSync(display, True);
  }
};

struct Timing {
  bool ok = false;
  double frameMs = 0;  // exec to the first frame
  double packMs = -1;  // exec to the first opening of the pack
};

Timing RunOnce(Watcher& x, char* const* argv, const char* pack, bool cold) {
  Timing out;
  if (cold && pack) {
    int fd = open(pack, O_RDONLY);
    if (fd >= 0) {
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      close(fd);
    }
  }
  int notes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (pack && notes >= 0 && inotify_add_watch(notes, pack, IN_OPEN) < 0) {
    std::fprintf(stderr, "cannot watch %s: %s\n", pack, std::strerror(errno));
    close(notes);
    return out;
  }
  Window root = DefaultRootWindow(x.display);
  XSelectInput(x.display, root, SubstructureNotifyMask);
  XSync(x.display, True);
  const double start = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, 1);
      dup2(quiet, 2);
    }
    execvp(argv[0], argv);
    _exit(127);
  }
  if (pid < 0) return out;
  bool done = false;
  while (!done && NowMs() - start < kGiveUpMs) {
    pollfd fds[2] = {{ConnectionNumber(x.display), POLLIN, 0}, {notes, POLLIN, 0}};
    poll(fds, notes >= 0 ? 2 : 1, 20);
    if (notes >= 0 && (fds[1].revents & POLLIN)) {
      char buf[4096];
      if (read(notes, buf, sizeof buf) > 0 && out.packMs < 0) out.packMs = NowMs() - start;
    }
    while (!done && XPending(x.display)) {
      XEvent e;
      XNextEvent(x.display, &e);
      if (e.type == CreateNotify) {
        x.Watch(e.xcreatewindow.window);
      } else if (e.type == x.damageEvent + XDamageNotify) {
        const double at = NowMs() - start;
        const XDamageNotifyEvent& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
        XDamageSubtract(x.display, d.damage, None, None);  // the next drawing is reported again
        if (x.ShowsPicture(d.drawable)) {
          out.frameMs = at;
          out.ok = done = true;
        }
      }
    }
    int status;
    if (!done && waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended before its first frame\n", argv[0]);
      pid = -1;
      break;
    }
  }
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  XSelectInput(x.display, root, NoEventMask);
  x.Forget();
  if (notes >= 0) close(notes);
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Usage() {
  std::fprintf(stderr, "usage: cdv_startup_timing [-n ROUNDS] [-p PACK] [--cold] BARE [ARGS] -- GAME [ARGS]\n");
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  const char* pack = nullptr;
  bool cold = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "-n") && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "-p") && i + 1 < argc)
      pack = argv[++i];
    else if (!std::strcmp(argv[i], "--cold"))
      cold = true;
    else
      return Usage(), 2;
  }
  std::vector<char*> bare, game;
  for (; i < argc && std::strcmp(argv[i], "--"); ++i) bare.push_back(argv[i]);
  for (++i; i < argc; ++i) game.push_back(argv[i]);
  if (bare.empty() || game.empty() || rounds < 1) return Usage(), 2;
  bare.push_back(nullptr);
  game.push_back(nullptr);

  Watcher x;
  x.display = XOpenDisplay(nullptr);
  int damageError = 0;
  if (!x.display || !XDamageQueryExtension(x.display, &x.damageEvent, &damageError)) {
    std::fprintf(stderr, "no X display with the Damage extension (DISPLAY=%s)\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);

  std::vector<double> bareMs, gameMs, ownMs;
  std::printf("round   bare ms   game ms   game's own ms (pack to frame)\n");
  for (int r = 0; r <= rounds; ++r) {
    Timing b = RunOnce(x, bare.data(), nullptr, false);
    Timing g = RunOnce(x, game.data(), pack, cold);
    if (!b.ok || !g.ok) return 1;
    const double own = g.packMs >= 0 ? g.frameMs - g.packMs : -1;
    std::printf("%5s %9.1f %9.1f %15.1f\n", r ? std::to_string(r).c_str() : "warm", b.frameMs, g.frameMs, own);
    if (r == 0) continue;
    bareMs.push_back(b.frameMs);
    gameMs.push_back(g.frameMs);
    if (own >= 0) ownMs.push_back(own);
  }
  const double b = Median(bareMs), g = Median(gameMs);
  std::printf("median: bare %.1f ms, game %.1f ms (%.2f times the bare program; goal 1.5)\n", b, g, g / b);
  if (!ownMs.empty()) std::printf("median: the game's own part %.1f ms (goal 100)\n", Median(ownMs));
  XCloseDisplay(x.display);
  return 0;
}
