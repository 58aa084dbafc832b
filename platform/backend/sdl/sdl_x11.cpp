// X11 through SDL's window-manager information. An X error never ends the
// program here: every request runs under an error handler that ignores it.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/backend_x11.h"

namespace {
// Talks to the X server directly, over the connection and window that SDL reports, for the
// clipboard, geometry, title and pointer. The usual order is GetInfo, DisplayLock, ErrorTrap, so
// that the trap's closing sync still runs under the lock. Copied text lies in the root window's
// cut buffer while the game's window owns the PRIMARY selection, and
// BackendX11AnswerSelectionRequest hands it from there to other programs. Results are 1 for
// success and 0 for failure.
BackendNativeEventFilter g_Filter = nullptr;

// Xlib calls this when the connection is gone, on the thread that met it
// (often the event thread), and ends the process itself when it returns,
// through exit: the static destructors would then run on that thread while
// the main thread shuts down too. It never returns.
int DisplayLost(Display*) {
  // _exit does not flush stdio, so buffered output is written out here first.
  std::fflush(nullptr);
  static const char kSaid[] = "The connection to the display was lost; the game ends.\n";
  ssize_t written = write(2, kSaid, sizeof kSaid - 1);
  (void)written;
  _exit(1);
}

// The version must be set before the call, since SDL reads it to decide which fields it may fill.
// True promises a non-null X11 display, so callers use it untested.
bool GetInfo(SDL_SysWMinfo* info) {
  std::memset(info, 0, sizeof *info);
  info->version.major = 1;
  info->version.minor = 1;
  info->version.patch = 6;
  return SDL_GetWMInfo(info) > 0 && info->subsystem == SDL_SYSWM_X11 && info->info.x11.display;
}

class DisplayLock {
 public:
  // Keeps a reference, so the SDL_SysWMinfo must outlive the lock; callers declare it first.
  explicit DisplayLock(const SDL_SysWMinfo& info) : info_(info) {
    if (info_.info.x11.lock_func) info_.info.x11.lock_func();
  }
  ~DisplayLock() {
    if (info_.info.x11.unlock_func) info_.info.x11.unlock_func();
  }

 private:
  const SDL_SysWMinfo& info_;
};

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Errors arrive with the replies, so the handler stays until a sync.
class ErrorTrap {
 public:
  // Xlib has one error handler for the whole process, so the old one is kept and nested traps must
  // end in reverse order.
  explicit ErrorTrap(Display* d) : d_(d), old_(XSetErrorHandler(IgnoreError)) {}
  ~ErrorTrap() {
    // Waits for the server to handle what was sent, while errors are still ignored; False keeps
    // queued events.
    XSync(d_, False);
    XSetErrorHandler(old_);
  }

 private:
  Display* d_;
  XErrorHandler old_;
};

// The largest property that one ChangeProperty request (24 bytes of header)
// carries, in 32-bit units; larger ones are refused both ways.
long MaxPropertyUnits(Display* d) { return XMaxRequestSize(d) - 6; }

struct Property {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned char* data = nullptr;
  ~Property() {
    if (data) XFree(data);
  }
};

// True only when the whole property came in one reply; a non-zero `after` means more was left. An
// empty property of another type can still pass, so callers check p->type as well.
bool ReadProperty(Display* d, Window w, Atom property, Atom wanted, Property* p) {
  unsigned long after = 0;
  if (XGetWindowProperty(d, w, property, 0, MaxPropertyUnits(d), False, wanted, &p->type, &p->format, &p->items,
                         &after, &p->data) != Success)
    return false;
  return p->data && after == 0;
}

int SdlFilter(const SDL_Event* e) { return g_Filter ? g_Filter(e) : 1; }
}  // namespace

void BackendX11CatchDisplayLoss() { XSetIOErrorHandler(DisplayLost); }

int BackendX11Available() {
  SDL_SysWMinfo info;
  return GetInfo(&info) ? 1 : 0;
}

int BackendX11SetEventFilter(BackendNativeEventFilter f) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  g_Filter = f;
  // SDL ignores window-system events by default; without this no SelectionRequest would reach the
  // filter.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(SdlFilter);
  return 1;
}

// Runs inside SDL's event handling, where the display lock must not be taken.
int BackendX11AnswerSelectionRequest(const void* nativeEvent) {
  const SDL_Event* e = static_cast<const SDL_Event*>(nativeEvent);
  if (!e || e->type != SDL_SYSWMEVENT || !e->syswm.msg) return 0;
  const XEvent& xe = e->syswm.msg->event.xevent;
  if (xe.type != SelectionRequest) return 0;
  const XSelectionRequestEvent& req = xe.xselectionrequest;
  Display* d = req.display;

  XEvent reply;
  std::memset(&reply, 0, sizeof reply);
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = d;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  reply.xselection.time = req.time;
  // The reply starts as a refusal: None tells the requestor that nothing was delivered, until the
  // property is written below.
  reply.xselection.property = None;

  ErrorTrap trap(d);
  Property p;
  // The requested target doubles as the wanted type, so text stored as STRING answers a request
  // for STRING, while one for TARGETS is refused.
  if (req.property != None && ReadProperty(d, DefaultRootWindow(d), XA_CUT_BUFFER0, req.target, &p) &&
      p.type == req.target) {
    unsigned long items = p.items;
    // A trailing zero is not part of the text: "abc" stored as four items is sent as three.
    if (p.type == XA_STRING && p.format == 8 && items > 0 && p.data[items - 1] == 0) --items;
    XChangeProperty(d, req.requestor, req.property, p.type, p.format, PropModeReplace, p.data,
                    static_cast<int>(items));
    reply.xselection.property = req.property;
  }
  XSendEvent(d, req.requestor, False, 0, &reply);
  return 1;
}

int BackendX11StoreClipboard(const char* bytes, size_t length) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  // With a maximum request of 65535 units, 65529 remain after the header, so up to 262116 bytes
  // are accepted.
  if (length > static_cast<size_t>(MaxPropertyUnits(d)) * 4) return 0;
  ErrorTrap trap(d);
  XChangeProperty(d, DefaultRootWindow(d), XA_CUT_BUFFER0, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes), static_cast<int>(length));
  // Ownership makes the server send other programs' paste requests to this window; it is claimed
  // only when not already held.
  if (XGetSelectionOwner(d, XA_PRIMARY) != info.info.x11.window)
    XSetSelectionOwner(d, XA_PRIMARY, info.info.x11.window, CurrentTime);
  return 1;
}

int BackendX11FetchClipboard(char** bytes, size_t* length, uint32_t timeoutMs) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  Window self = info.info.x11.window;
  ErrorTrap trap(d);

  Window source = DefaultRootWindow(d);
  Atom property = XA_CUT_BUFFER0;
  Window owner = XGetSelectionOwner(d, XA_PRIMARY);
  // When nobody owns the selection, or this window does, the cut buffer is read directly. Asking
  // ourselves would make the wait below depend on our own event handling.
  if (owner != None && owner != self) {
    property = XInternAtom(d, "SDL_SELECTION", False);
    XEvent ev;
    // An answer that came too late for an earlier paste is not this one's.
    while (XCheckTypedWindowEvent(d, self, SelectionNotify, &ev)) {
    }
    XConvertSelection(d, XA_PRIMARY, XA_STRING, property, self, CurrentTime);
    XFlush(d);
    Uint32 start = SDL_GetTicks();
    for (;;) {
      // Notifications for another selection are taken off the queue and ignored. A property of
      // None means that the owner refused.
      if (XCheckTypedWindowEvent(d, self, SelectionNotify, &ev) && ev.xselection.selection == XA_PRIMARY) {
        if (ev.xselection.property == None) return 0;
        break;
      }
      // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
      // 32 ms.
      if (SDL_GetTicks() - start >= timeoutMs) return 0;
      usleep(2000);
    }
    source = self;
  }
  Property p;
  // Any type is read and then checked, because an owner may answer in a form other than plain
  // 8-bit text.
  if (!ReadProperty(d, source, property, AnyPropertyType, &p) || p.type != XA_STRING || p.format != 8) return 0;
  char* copy = static_cast<char*>(std::malloc(p.items + 1));
  if (!copy) return 0;
  std::memcpy(copy, p.data, p.items);
  copy[p.items] = 0;
  *bytes = copy;
  *length = p.items;
  return 1;
}

int BackendX11ScreenSize(int* width, int* height) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  *width = DisplayWidth(d, DefaultScreen(d));
  *height = DisplayHeight(d, DefaultScreen(d));
  return 1;
}

int BackendX11WindowGeometry(int* width, int* height) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  ErrorTrap trap(d);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return 0;
  *width = a.width;
  *height = a.height;
  return 1;
}

int BackendX11WindowPosition(int* x, int* y) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  ErrorTrap trap(d);
  XSync(d, False);
  XWindowAttributes a;
  Window child;
  int rx, ry;
  // The attributes' own x and y are relative to the parent, which may be a window manager's frame,
  // so the inner corner is translated to root coordinates. Taking off the border gives the outer
  // corner: 102 with a border of 2 gives 100.
  if (!XGetWindowAttributes(d, info.info.x11.window, &a) ||
      !XTranslateCoordinates(d, info.info.x11.window, DefaultRootWindow(d), 0, 0, &rx, &ry, &child))
    return 0;
  *x = rx - a.border_width;
  *y = ry - a.border_width;
  return 1;
}

int BackendX11WindowLooks(char* title, size_t size, int* hasIcon) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info) || !title || size == 0) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  ErrorTrap trap(d);
  // The title and the icon belong to the window the window manager handles.
  const Window w = info.info.x11.wmwindow;
  title[0] = 0;
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    std::snprintf(title, size, "%s", name);
    XFree(name);
  }
  if (hasIcon) {
    XWMHints* hints = XGetWMHints(d, w);
    *hasIcon = hints && (hints->flags & IconPixmapHint) && hints->icon_pixmap ? 1 : 0;
    if (hints) XFree(hints);
  }
  return 1;
}

int BackendX11PointerPosition(int* x, int* y) {
  SDL_SysWMinfo info;
  if (!GetInfo(&info)) return 0;
  DisplayLock lock(info);
  Display* d = info.info.x11.display;
  Window root, child;
  int rx, ry, wx, wy;
  unsigned int mask;
  // Fails when the pointer is on another screen; the outputs are then left as they were.
  if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask)) return 0;
  *x = rx;
  *y = ry;
  return 1;
}

int BackendToggleInputGrab() {
  SDL_GrabMode mode = SDL_WM_GrabInput(SDL_GRAB_QUERY);
  // Returns the mode SDL reports after the change, so a grab that was not obtained gives 0.
  return SDL_WM_GrabInput(mode == SDL_GRAB_ON ? SDL_GRAB_OFF : SDL_GRAB_ON) == SDL_GRAB_ON ? 1 : 0;
}
