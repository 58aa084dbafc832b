/*
 * Turns the bytes of a named pack item into a window with its controls. WindowLoad reads the item
 * and hands it to WindowBuildFromLayout, which takes the header, the background name and then the
 * controls through one Reader until the end tag. ReadControl finds a type's record size in
 * kClasses and its constructor at the same index of g_Constructors, so a constructor has to be
 * registered before the load that should use it.
 */
#include "ui/windows/win_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/fatal_stop.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "ui/controls/control_base.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/plain_control.h"
#include "ui/ui_repaint.h"
#include "ui/windows/win_text.h"
#include "ui/windows/window.h"

namespace {
constexpr uint32_t kTagEnd = 2004;

// The order matters: g_Constructors is indexed by a type's position here. recordBytes is how far
// the reader moves, so a wrong size would misread everything after that record.
const ControlClassLayout kClasses[] = {
    {kControlButton, 82, 3002},  {kControlTextEdit, 77, 3003},     {kControlPicture, 63, 0},
    {kControlListBox, 145, 3008}, {kControlGameView, 53, 0},       {kControlMiniMap, 69, 0},
    {kControlMovie, 69, 0},      {kControlHotSpot, 79, 0},         {kControlToggleButton, 97, 3009},
    {kControlScrollBar, 85, 0},
};
ControlLayoutConstructor g_Constructors[10] = {};

int ClassIndex(uint32_t type) {
  for (int i = 0; i < 10; ++i)
    if (kClasses[i].type == type) return i;
  return -1;
}

Control* MakePlain(const uint8_t* record, uint32_t, const char*) {
  Control* c = new PlainControl();
  ControlLoadCommon(c, record);
  return c;
}

// Sequential little-endian reads that never pass the end of the bytes.
struct Reader {
  const uint8_t* p;
  size_t left;
  const char* problem;

  // Keeps the first problem, so a later failure cannot replace its text.
  bool Fail(const char* what) {
    if (!problem) problem = what;
    return false;
  }
  bool U32(uint32_t* v) {
    if (left < 4) return Fail("the layout ends early");
    *v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
    p += 4;
    left -= 4;
    return true;
  }
  const uint8_t* Bytes(size_t n, const char* what) {
    if (left < n) {
      Fail(what);
      return nullptr;
    }
    const uint8_t* at = p;
    p += n;
    left -= n;
    return at;
  }
  // Tag, length, then that many bytes; length 0 is no string. The copy always
  // ends with a zero, whatever the bytes hold.
  bool CountedString(char** out) {
    *out = nullptr;
    uint32_t tag, length;
    if (!U32(&tag) || !U32(&length)) return false;
    if (length == 0) return true;
    // The length is checked against the bytes left before anything is allocated, so a damaged
    // length cannot ask for a huge block.
    const uint8_t* bytes = Bytes(length, "a text runs past the end of the layout");
    if (!bytes) return false;
    char* text = static_cast<char*>(std::malloc(length + 1));
    if (!text) return Fail("out of memory");
    std::memcpy(text, bytes, length);
    text[length] = 0;
    *out = text;
    return true;
  }
};

// Reads what follows a control's tag and type: three strings, the record, a trailing string for
// some classes and a closing word. A button whose strings are all empty takes 3 * 8 + 82 + 8 + 4 =
// 118 bytes.
bool ReadControl(Reader& r, Window* window, uint32_t type) {
  char* help = nullptr;
  char* status = nullptr;
  char* image = nullptr;
  char* trailing = nullptr;
  bool ok = false;
  const int cls = ClassIndex(type);
  do {
    if (!r.CountedString(&help) || !r.CountedString(&status) || !r.CountedString(&image)) break;
    if (cls < 0) {
      r.Fail("a control of an unknown type (its record cannot be skipped)");
      break;
    }
    const uint8_t* record = r.Bytes(kClasses[cls].recordBytes, "a control record is shorter than its class needs");
    if (!record) break;
    // The class comes from the outer type, the control's own type field from
    // the record; code that casts a control by its type needs the two equal.
    if ((static_cast<uint32_t>(record[2]) | static_cast<uint32_t>(record[3]) << 8) != type) {
      r.Fail("a control record's type differs from its class");
      break;
    }
    if (kClasses[cls].trailingTag && !r.CountedString(&trailing)) break;
    // A registered constructor wins, then the one ControlClassLoader gives, then MakePlain.
    ControlLayoutConstructor make = g_Constructors[cls] ? g_Constructors[cls] : ControlClassLoader(type);
    if (!make) make = MakePlain;
    Control* c = make(record, kClasses[cls].recordBytes, trailing);
    if (!c) {
      r.Fail("a control could not be built");
      break;
    }
    c->helpText = help;
    c->statusText = status;
    c->imageName = image;
    // The control holds the three strings now; clearing the locals keeps the frees at the end from
    // releasing them.
    help = status = image = nullptr;
    if (c->imageName && !c->imageSet) c->imageSet = ControlLoadImageSet(c->imageName);
    if (c->fontNumber != 0) {
      if (c->font) ResRelease(c->font);
      c->font = ControlLoadFont(c->fontNumber);
    }
    // Controls are placed by layer, so file order decides only among equal layers. From here the
    // window holds the control, even if the closing word is missing.
    WindowAddControl(window, c);
    uint32_t close;
    ok = r.U32(&close);
  } while (false);
  std::free(help);
  std::free(status);
  std::free(image);
  // Freed after success too, so a constructor must copy any trailing text it keeps.
  std::free(trailing);
  return ok;
}
}  // namespace

const ControlClassLayout* ControlClassLayoutOf(uint32_t type) {
  const int i = ClassIndex(type);
  return i < 0 ? nullptr : &kClasses[i];
}

void ControlClassRegister(uint32_t type, ControlLayoutConstructor make) {
  const int i = ClassIndex(type);
  if (i >= 0) g_Constructors[i] = make;
}

bool WindowBuildFromLayout(Window* window, int x, int y, const uint8_t* data, size_t size, const char** problem) {
  Reader r{data, size, nullptr};
  *problem = nullptr;
  uint32_t tag;
  const uint8_t* header = nullptr;
  char* background = nullptr;
  bool ok = r.U32(&tag) && (header = r.Bytes(kWindowHeaderBytes, "the window header is cut short")) != nullptr &&
            r.CountedString(&background) && r.U32(&tag);
  if (ok) {
    WindowHeaderRead(header, window);
    window->backgroundName = background;
    background = nullptr;
    if (window->backgroundName) window->background = ControlLoadImageSet(window->backgroundName);
    window->x = x;
    window->y = y;
    // The header's x and y are replaced first, so the saved rectangle has the caller's position.
    // The loaded size stays as the base passed to OnWindowResized later.
    WindowSaveRect(window);
    window->loadW = static_cast<uint32_t>(window->savedW);
    window->loadH = static_cast<uint32_t>(window->savedH);
    for (;;) {
      if (!r.U32(&tag)) {
        ok = false;
        break;
      }
      if (tag == kTagEnd) break;
      uint32_t type;
      if (!r.U32(&type) || !ReadControl(r, window, type)) {
        ok = false;
        break;
      }
    }
  }
  std::free(background);
  *problem = ok ? nullptr : r.problem;
  return ok;
}

Window* WindowLoad(Window* window, int x, int y, const char* name) {
  {
    RepaintHold hold;
    WindowInit(window);
    PackSeekItemNamed(name);
    std::vector<uint8_t> bytes(PackItemRemaining());
    if (!bytes.empty()) PackRead(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const char* problem = nullptr;
    if (!WindowBuildFromLayout(window, x, y, bytes.data(), bytes.size(), &problem)) {
      // Removes the controls read before the damage; children go with their parents, though the
      // call selects only controls without one.
      WindowDeleteControls(window, 0, 65535, nullptr);
      FatalFileProblem(name, problem ? problem : "not a window layout");
      return window;
    }
  }
  // The texts go last, because their messages need the controls in place; the repaint hold has
  // ended by now.
  WinTextApply(window, name);
  return window;
}
