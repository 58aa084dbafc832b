/*
 * Maps a position from 0 to range - 1 onto a thumb that travels between two arrow buttons, and
 * back from the pointer to a position. OnAttach measures the images to get the track and travel
 * and makes the arrows, so pointer and thumb work depends on it. Arrow presses, track presses,
 * drags and message 102 all end in ScrollBarSetPos, which limits the value, tells a parent list
 * box and positionCallback, and repaints.
 */
#include "ui/controls/scroll_bar.h"

#include <cstdint>

#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "platform/core/byteorder.h"
#include "platform/core/image_list.h"
#include "platform/core/strutil.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/list_box.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"


namespace {
constexpr uint32_t kLeftHeld = 0x400;

// Positions stay within a signed 32-bit number.
uint32_t CapRange(uint32_t range) { return range > INT32_MAX ? INT32_MAX : range; }

// A missing set or image measures 0, so a bar without images ends up with no travel.
int ImageW(ImageList* set, int n) {
  Image* i = set ? ImageListGet(set, static_cast<uint32_t>(n)) : nullptr;
  return i ? ImageWidth(i, 0) : 0;
}
int ImageH(ImageList* set, int n) {
  Image* i = set ? ImageListGet(set, static_cast<uint32_t>(n)) : nullptr;
  return i ? ImageHeight(i, 0) : 0;
}

// The pixels the thumb can travel along a track of that length. Caps,
// margin and thumb come from layout files and may be any 32-bit values:
// worked out wide, and 0 when they fill the track.
int32_t TravelAlong(int track, uint32_t cap, uint32_t margin, uint32_t thumb) {
  // A track of 200 with caps of 10, margin 4 and thumb 16 leaves 200 - 20 - 4 - 16 = 160.
  const int64_t travel = int64_t{track} - 2 * int64_t{cap} - margin - thumb;
  return travel > 0 ? static_cast<int32_t>(travel) : 0;
}

// The position under a pointer coordinate along the bar (relative to the
// control); false when the travel is empty and no position can be worked out.
bool PositionAt(const ScrollBar* b, int along, int* pos) {
  if (b->travel <= 0) return false;
  // Puts the middle of the thumb under the pointer. With start 26, half 8, travel 160 and range
  // 100, along 114 gives 80 * 100 / 160 = 50. The result can lie below 0 or past the last
  // position, so callers limit it or leave that to ScrollBarSetPos.
  const int start = b->horizontal ? static_cast<int>(b->trackX0 + b->capW) : static_cast<int>(b->trackY0 + b->capH);
  const int half = static_cast<int>(b->horizontal ? b->thumbW : b->thumbH) / 2;
  const int64_t p = static_cast<int64_t>(along - start - half) * b->range / b->travel;
  *pos = p > INT32_MAX ? INT32_MAX : p < INT32_MIN ? INT32_MIN : static_cast<int>(p);
  return true;
}

// Where the thumb sits for the current position, relative to the control.
void PlaceThumb(ScrollBar* b) {
  const uint32_t offset = static_cast<uint32_t>(ScrollBarThumbOffset(b));
  // The cap applies on both axes: along the bar it is the gap before the thumb, across it a fixed
  // inset.
  b->thumbX = b->trackX0 + b->capW + (b->horizontal ? offset : 0);
  b->thumbY = b->trackY0 + b->capH + (b->horizontal ? 0 : offset);
}

Button* MakeArrow(ScrollBar* bar, uint32_t id, int x, int y, int normal, int pressed, uint16_t key) {
  ButtonDesc d;
  // The arrow starts as a copy of the bar's own descriptor, so it shares the image name and layer;
  // what differs is overwritten below.
  static_cast<ControlDesc&>(d) = static_cast<const ControlDesc&>(*bar);
  d.id = static_cast<uint16_t>(id);
  d.type = kControlButton;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = d.h = 0;
  d.style = bar->style & kStyleSilent;
  d.parent = bar;
  d.normalFrame = static_cast<uint16_t>(normal);
  d.pressedFrame = static_cast<uint16_t>(pressed);
  d.hotKeys[0] = key;
  return ButtonCreate(nullptr, &d);
}
}  // namespace

Control* ScrollBarLoad(const uint8_t* r, uint32_t size, const char*) {
  if (size < kScrollBarRecordBytes) return nullptr;
  ScrollBar* b = new ScrollBar();
  ControlLoadCommon(b, r);
  b->range = CapRange(cdv::ReadLE32(r + 53));
  b->step = cdv::ReadLE32(r + 57);
  b->horizontal = cdv::ReadLE32(r + 61);
  b->capW = cdv::ReadLE32(r + 65);
  b->capH = cdv::ReadLE32(r + 69);
  b->margin = cdv::ReadLE32(r + 73);
  b->arrowKeys = cdv::ReadLE32(r + 77);
  return b;
}

ScrollBar* ScrollBarCreate(ScrollBar* b, const ScrollBarDesc* d) {
  if (!b) b = new ScrollBar();
  ControlConstruct(b, d);
  b->type = kControlScrollBar;
  b->range = CapRange(d->range);
  b->step = d->step;
  b->horizontal = d->horizontal;
  b->capW = d->capW;
  b->capH = d->capH;
  b->margin = d->margin;
  b->arrowKeys = d->arrowKeys;
  b->silent = d->silent;
  return b;
}

// Dividing by range - 1 lets the last position reach the far end: travel 160, range 5 and position
// 2 give 80, position 4 gives 160. A range of 0 or 1 has nowhere to go, so the thumb sits in the
// middle.
int ScrollBarThumbOffset(const ScrollBar* b) {
  const int travel = b->travel > 0 ? b->travel : 0;
  if (b->range <= 1) return travel / 2;
  return static_cast<int>(static_cast<int64_t>(travel) * b->position / (b->range - 1));
}

void ScrollBarSetPos(ScrollBar* b, int pos, int sound) {
  const int last = b->range > 0 ? static_cast<int>(b->range) - 1 : 0;
  if (pos > last) pos = last;
  if (pos < 0) pos = 0;
  if (static_cast<uint32_t>(pos) == b->position) return;
  // Stored before anyone is told, so a list or callback that sets the same position again returns
  // at the check above.
  b->position = static_cast<uint32_t>(pos);
  {
    RepaintHold hold;
    if (b->parent && b->parent->type == kControlListBox) {
      ListBox* list = static_cast<ListBox*>(b->parent);
      // Only the bar that the list has recorded as its own may scroll it.
      if (list->bar == b) ListBoxSetTop(list, pos, 0);
    }
    if (b->positionCallback) b->positionCallback(b, pos);
    if (sound && !b->silent) ControlPlaySound(kSoundScroll, 100);
  }
  if (ControlIsVisible(b)) {
    b->Invalidate();
    UiUpdateScreen(1, 0);
  }
}

void ScrollBarSetRange(ScrollBar* b, uint32_t range) {
  range = CapRange(range);
  if (range == b->range) return;
  b->range = range;
  // Pulled back directly and not through ScrollBarSetPos, so neither the list nor positionCallback
  // hears of it: position 9 with a new range of 5 becomes 4.
  if (range > 0 && b->position >= range) b->position = range - 1;
  b->Invalidate();
  UiUpdateScreen(1, 0);
}

// Images 0 and 2 are the arrows, 4 the track and 5 the thumb. A vertical bar with arrows of 16 and
// a track of 200 gets trackY0 16, trackY1 216 and h 232.
void ScrollBar::OnAttach(Window* win) {
  thumbW = static_cast<uint32_t>(ImageW(imageSet, 5));
  thumbH = static_cast<uint32_t>(ImageH(imageSet, 5));
  const int w0 = ImageW(imageSet, 0), h0 = ImageH(imageSet, 0);
  if (horizontal) {
    trackX0 = static_cast<uint32_t>(w0);
    trackY0 = 0;
    trackX1 = trackX0 + static_cast<uint32_t>(ImageW(imageSet, 4));
    trackY1 = 0;
    travel = TravelAlong(ImageW(imageSet, 4), capW, margin, thumbW);
    w = static_cast<int16_t>(w0 + ImageW(imageSet, 4) + ImageW(imageSet, 2));
    h = static_cast<int16_t>(h0);
  } else {
    trackX0 = 0;
    trackY0 = static_cast<uint32_t>(h0);
    trackX1 = 0;
    trackY1 = trackY0 + static_cast<uint32_t>(ImageH(imageSet, 4));
    travel = TravelAlong(ImageH(imageSet, 4), capH, margin, thumbH);
    w = static_cast<int16_t>(w0);
    h = static_cast<int16_t>(h0 + ImageH(imageSet, 4) + ImageH(imageSet, 2));
  }
  // Measuring is repeated on each attach, but the arrows are made once.
  if (!win || firstButton) return;
  firstButtonId = UiAllocId();
  secondButtonId = UiAllocId();
  const uint16_t k1 = arrowKeys ? (horizontal ? 276 : 273) : 0;
  const uint16_t k2 = arrowKeys ? (horizontal ? 275 : 274) : 0;
  firstButton = MakeArrow(this, firstButtonId, x, y, 0, 1, k1);
  secondButton = MakeArrow(this, secondButtonId, x + static_cast<int>(trackX1), y + static_cast<int>(trackY1), 2, 3, k2);
  WindowAddControl(win, firstButton);
  WindowAddControl(win, secondButton);
}

void ScrollBar::Destroy(int flags) {
  // The arrows go first, while the window is still known and their ids are still reserved; freeing
  // an id earlier could hand it out again while a button uses it.
  if (window) {
    if (firstButton) WindowDeleteControls(window, firstButtonId, 65520, this);
    if (secondButton) WindowDeleteControls(window, secondButtonId, 65520, this);
  }
  UiFreeId(firstButtonId);
  UiFreeId(secondButtonId);
  firstButton = secondButton = nullptr;
  ControlDestroy(this, flags);
}

int ScrollBar::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  switch (m->code) {
    case 102:
      if (byId) ScrollBarSetPos(this, static_cast<int>(m->b), 0);
      break;
    case 119:
      if (byId) {
        ScrollBarSetRange(this, static_cast<uint32_t>(m->b));
        if (ControlIsVisible(this)) Invalidate();
      }
      break;
    case 141:
      if (byId) positionCallback = reinterpret_cast<ScrollBarPositionCallback>(m->b);
      break;
    case 203: {
      const bool first = firstButton && m->source == firstButton && m->a == firstButtonId;
      const bool second = secondButton && m->source == secondButton && m->a == secondButtonId;
      if (!first && !second) break;
      if (range == 0) return 0;
      int pos = static_cast<int>(position) + (first ? -1 : 1);
      if (pos < 0) pos = 0;
      if (pos > static_cast<int>(range) - 1) pos = static_cast<int>(range) - 1;
      if (static_cast<uint32_t>(pos) == position) return 0;
      // The count is raised only around the move, and must come down again on every path.
      ++SfxQuietCount;
      ScrollBarSetPos(this, pos, 1);
      --SfxQuietCount;
      return 0;
    }
    case 2: {
      if (!AcceptsClick(m) || !HitTest(m->x, m->y, 1)) break;
      if (range < 2) return 1;
      const int rx = m->x - ControlScreenX(this), ry = m->y - ControlScreenY(this);
      const int along = horizontal ? rx : ry;
      // Refreshes thumbX and thumbY, which may be left from an earlier position, before they are
      // compared with the pointer.
      PlaceThumb(this);
      const int t0 = static_cast<int>(horizontal ? trackX0 : trackY0);
      const int t1 = static_cast<int>(horizontal ? trackX1 : trackY1);
      if (along < t0 || along >= t1) return 1;
      // Wide: the cap and thumb come from the layout and may be any size.
      const int64_t cap = horizontal ? capW : capH;
      const int64_t thumb = horizontal ? thumbX : thumbY;
      const int64_t size = horizontal ? thumbW : thumbH;
      if (along >= thumb + cap && along < thumb + cap + size) {
        dragging = 1;
        int p;
        if (PositionAt(this, along, &p)) ScrollBarSetPos(this, p, 1);
      } else if (step) {
        // A press beside the thumb moves by step - 1: with step 10, position 20 goes to 11 or 29.
        // ScrollBarSetPos limits the result to the range.
        const int64_t s = int64_t{step} - 1;
        const int64_t to = int64_t{position} + (along < thumb + cap ? -s : s);
        ScrollBarSetPos(this, to > INT32_MAX ? INT32_MAX : to < 0 ? 0 : static_cast<int>(to), 1);
      } else {
        int p;
        if (PositionAt(this, along, &p)) ScrollBarSetPos(this, p, 1);
      }
      Invalidate();
      return 0;
    }
    case 6: {
      if (!dragging) break;
      // The drag ends here only when both sources show the left button up, which covers a release
      // that never arrived as message 3.
      if (!(m->d & kLeftHeld) && !(InputModifiers & kLeftHeld)) {
        dragging = 0;
        return 1;
      }
      const int along = horizontal ? m->x - ControlScreenX(this) : m->y - ControlScreenY(this);
      int p;
      if (!PositionAt(this, along, &p)) return 0;
      if (static_cast<int64_t>(p) > static_cast<int64_t>(range) - 1) p = static_cast<int>(range - 1);
      if (p < 0) p = 0;
      if (static_cast<uint32_t>(p) != position) ScrollBarSetPos(this, p, 1);
      return 0;
    }
    case 3:
      if (!dragging) break;
      dragging = 0;
      Invalidate();
      return 0;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void ScrollBar::Draw() {
  if (!ControlIsVisible(this) || AnimationPass) return;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  // Only the track and thumb are drawn here; the arrows are controls of their own.
  ControlDrawImage(imageSet, 4, sx + static_cast<int>(trackX0), sy + static_cast<int>(trackY0), 16, 253);
  PlaceThumb(this);
  ControlDrawImage(imageSet, 5, sx + static_cast<int>(thumbX), sy + static_cast<int>(thumbY), 16, 253);
  ControlDebugFrame(this, sx, sy, w, h);
}

ScrollBar* AddSlider(Window* window, uint16_t id, int x, int y, const char* imageSet, uint32_t range, uint32_t step,
                     uint32_t capW, uint32_t capH, ScrollBarPositionCallback callback, int8_t layer) {
  // The descriptor's name is copied when the bar is made.
  char name[64];
  // Room is kept for the terminator, so names are cut at 63 characters.
  CopyBounded(name, imageSet ? imageSet : "", sizeof name - 1);
  ScrollBarDesc d{};
  d.id = id;
  d.type = kControlScrollBar;
  d.layer = layer;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.imageColour = kImageColourNone;
  d.imageName = name;
  d.range = range;
  d.step = step;
  d.horizontal = 1;
  d.capW = capW;
  d.capH = capH;
  ScrollBar* bar = ScrollBarCreate(nullptr, &d);
  if (!bar) return nullptr;
  WindowAddControl(window, bar);
  // Set after the bar is added, so nothing that happens while attaching can reach the callback.
  bar->positionCallback = callback;
  return bar;
}
