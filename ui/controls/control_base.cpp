// The control base: construction, state and visibility, the pointer
// behaviour every control shares, the hit tests and the base message table.
#include "ui/controls/control_base.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/byteorder.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "ui/control.h"
#include "ui/cursor.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
// The copy belongs to the control, which drops it in ControlDestroy. Null stays null, so a missing
// text remains different from an empty one.
char* CopyText(const char* text) { return text ? strdup(text) : nullptr; }

// The pointer is cleared after the release, so ControlDetach followed by ControlDestroy gives the
// font back only once.
void ReleaseFont(Control* c) {
  if (c->font) ResRelease(c->font);
  c->font = nullptr;
}

void PlaySound(uint8_t row) {
  // Row 0 means no sound, and a row past the table is ignored rather than read.
  if (row != 0 && row < kSoundDescCount) SfxPlay(&g_SoundDescs[row], 0, 100, -1, 0);
}

// Without a window the origin is 0, so the control's own position then counts as its screen
// position.
int WindowX(const Control* c) { return c->window ? c->window->x : 0; }
int WindowY(const Control* c) { return c->window ? c->window->y : 0; }

// Sets a text field to a copy of the text a message carries.
void SetText(char** field, uintptr_t text) { SetString(field, reinterpret_cast<const char*>(text)); }

bool SameNameNoCase(const char* a, const char* b) {
  // Two null names are the same; null and a text are not, even when the text is empty.
  if (!a || !b) return a == b;
  return strcasecmp(a, b) == 0;
}

void ReplaceImageSet(Control* c, uintptr_t name) {
  SetText(&c->imageName, name);
  if (c->imageSet) ResRelease(c->imageSet);
  c->imageSet = nullptr;
  if (name) {
    c->imageSet = ControlLoadImageSet(c->imageName);
    // FitToImage may change the size, so the area is marked both before and after it. A null name
    // only drops the set and marks nothing here.
    c->Invalidate();
    c->FitToImage();
    c->Invalidate();
  }
}
}  // namespace

// A missing image set or font leaves the pointer empty; pack reads keep the
// position of a layout being read.
ImageList* ControlLoadImageSet(const char* name) {
  if (!name || !*name) return nullptr;
  // The lookup moves the pack's read position, so push and pop must stay paired around it on every
  // path.
  PackPushPosition();
  ImageList* set = PackHasItemNamed(name) ? ResLoadImage(name) : nullptr;
  PackPopPosition();
  return set;
}

Font* ControlLoadFont(int n) {
  char name[32];
  // Font 2 is looked up as font2.dat; the file name serves only the test, and the loader gets the
  // number.
  std::snprintf(name, sizeof name, "font%d.dat", n);
  PackPushPosition();
  Font* font = PackHasItemNamed(name) ? ResLoadFont(n) : nullptr;
  PackPopPosition();
  return font;
}

// Sets only the placing fields, so the caller must have initialised the rest, as AddImageButton
// does with an empty description. Values are cut to the field widths.
void ControlDescPlace(ControlDesc* d, uint32_t id, uint16_t type, int layer, int x, int y, int w, int h) {
  d->id = static_cast<uint16_t>(id);
  d->type = type;
  d->layer = static_cast<int8_t>(layer);
  d->x = static_cast<int16_t>(x);
  d->y = static_cast<int16_t>(y);
  d->w = static_cast<int16_t>(w);
  d->h = static_cast<int16_t>(h);
  d->imageColour = kImageColourNone;
}

// Reads a little-endian record at fixed offsets. It takes no length, so the caller must check the
// size first, as ButtonLoad does.
void ControlDescRead(const uint8_t* b, ControlDesc* d) {
  *d = ControlDesc{};
  d->id = cdv::ReadLE16(b + kDescOffsetId);
  d->type = cdv::ReadLE16(b + kDescOffsetType);
  d->layer = static_cast<int8_t>(b[kDescOffsetLayer]);
  d->group = cdv::ReadLE16(b + kDescOffsetGroup);
  // Positions and sizes are signed: the bytes FF FF give -1, not 65535.
  d->x = static_cast<int16_t>(cdv::ReadLE16(b + kDescOffsetX));
  d->y = static_cast<int16_t>(cdv::ReadLE16(b + kDescOffsetY));
  d->w = static_cast<int16_t>(cdv::ReadLE16(b + kDescOffsetW));
  d->h = static_cast<int16_t>(cdv::ReadLE16(b + kDescOffsetH));
  d->reserved15 = b[15];
  d->justify = b[kDescOffsetJustify];
  d->valign = b[kDescOffsetValign];
  d->imageColour = cdv::ReadLE16(b + kDescOffsetImageColour);
  d->reserved20 = b[20];
  // The four sounds are single bytes in a row: press, release, enter, leave.
  d->pressSound = b[kDescOffsetPressSound];
  d->releaseSound = b[kDescOffsetPressSound + 1];
  d->enterSound = b[kDescOffsetPressSound + 2];
  d->leaveSound = b[kDescOffsetPressSound + 3];
  d->infoKind = cdv::ReadLE16(b + kDescOffsetInfoKind);
  d->infoId = cdv::ReadLE16(b + kDescOffsetInfoId);
  d->reserved29 = cdv::ReadLE16(b + kDescOffsetInfoId + 2);
  d->style = cdv::ReadLE32(b + kDescOffsetStyle);
  d->fontNumber = b[kDescOffsetFontNumber];
  d->textColour = b[kDescOffsetTextColour];
}

Control::Control() { ControlInit(this); }
Control::Control(const ControlDesc* desc) {
  // ControlConstruct leaves state, enable and the callbacks alone, so ControlInit has to run
  // first. A null description gives the same control as the default constructor.
  ControlInit(this);
  if (desc) ControlConstruct(this, desc);
}
Control::~Control() = default;

// The virtual defaults forward to free functions, so that an override can do its own part and
// still call the shared behaviour, as Button does for Destroy, MouseEnter and MouseLeave.
void Control::Destroy(int flags) { ControlDestroy(this, flags); }
void Control::Invalidate() { ControlInvalidate(this); }
void Control::OnWindowResized(int, int, int, int) {}
void Control::MouseEnter(int x, int y, int moved, int hovered) { ControlMouseEnter(this, x, y, moved, hovered); }
void Control::MouseLeave(int arg) { ControlMouseLeave(this, arg); }
void Control::OnAttach(Window*) {}
void Control::OnStateChange() {}
int Control::HitTest(int x, int y, int click) { return ControlHitTest(this, x, y, click); }
void Control::RepeatAction(int, int, int) {}
void Control::ClickAction(int, int) {}
// The message is not looked at here, which lets ControlHitTest pass an empty one. An override that
// reads it must cope with that.
int Control::AcceptsMouseMove(const UiMessage*) { return (style & kStyleIgnoreMoves) ? 0 : ControlIsActive(this); }
int Control::AcceptsClick(const UiMessage*) { return (style & kStyleIgnoreClicks) ? 0 : ControlIsActive(this); }
void Control::FitToImage() {}
void Control::DrawContent(int arg, int x, int y) {
  if (drawCallback) drawCallback(id, arg, x, y);
}
void Control::NotifyGame(int x, int y, int arg) { ControlNotifyGame(this, x, y, arg); }

// Overwrites the pointers without releasing them, so it is for a control that owns nothing yet.
// Afterwards the control is visible, active and enabled, but has no window.
void ControlInit(Control* c) {
  static_cast<ControlDesc&>(*c) = ControlDesc{};
  c->imageColour = kImageColourNone;
  c->font = nullptr;
  c->enable = 1;
  c->state = kStateVisible | kStateActive;
  c->savedId = 0;
  c->hoverRow = c->hoverHalf = 0;
  c->window = nullptr;
  c->prev = c->next = nullptr;
  c->imageSet = nullptr;
  c->hoverCallback = nullptr;
  c->enterCallback = nullptr;
  c->leaveCallback = nullptr;
  c->pressCallback = nullptr;
  c->moveCallback = nullptr;
  c->drawCallback = nullptr;
}

void ControlConstruct(Control* c, const ControlDesc* desc) {
  // This copies the caller's pointers too; the lines below replace the three texts with copies of
  // the control's own, so the caller may let go of its strings afterwards.
  static_cast<ControlDesc&>(*c) = *desc;
  c->statusText = CopyText(desc->statusText);
  c->helpText = CopyText(desc->helpText);
  c->imageName = CopyText(desc->imageName);
  c->imageSet = ControlLoadImageSet(c->imageName);
  if (c->fontNumber == 0) c->fontNumber = 2;
  c->font = ControlLoadFont(c->fontNumber);
  // The saved id is what message 157 restores after 156 has set the id to 0.
  c->savedId = c->id;
}

// The record must be long enough for ControlDescRead, which does not check. A control without a
// font gets font 2, and the state starts as in ControlInit.
void ControlLoadCommon(Control* c, const uint8_t* record) {
  ControlDesc desc;
  ControlDescRead(record, &desc);
  static_cast<ControlDesc&>(*c) = desc;
  if (!c->font) c->font = ControlLoadFont(2);
  c->enable = 1;
  c->state = kStateVisible | kStateActive;
  c->savedId = c->id;
}

void ControlDestroy(Control* c, int flags) {
  // Marked first, while the window and the state still tell whether and where the control was on
  // the screen.
  if (ControlIsVisible(c)) ControlInvalidateRect(c);
  // These globals would otherwise go on pointing at a destroyed control.
  if (HoveredControl == c) HoveredControl = nullptr;
  if (PressedControl == c) PressedControl = nullptr;
  if (CaptureControl == c) CaptureControl = nullptr;
  if (CachedGameView == c) CachedGameView = nullptr;
  SetString(&c->statusText, nullptr);
  SetString(&c->helpText, nullptr);
  SetString(&c->imageName, nullptr);
  ReleaseFont(c);
  if (c->imageSet) ResRelease(c->imageSet);
  c->imageSet = nullptr;
  // With bit 0 set the object is deleted and c must not be used again; without it the storage
  // stays with the caller.
  if (flags & 1) delete c;
}

void ControlAttach(Control* c, Window* window) {
  // The window is set before the hook, so an OnAttach override can already work out screen
  // positions.
  c->window = window;
  c->OnAttach(window);
}

void ControlDetach(Control* c) {
  // The hover is cleared while the window is still set, because ControlClearState calls MouseLeave
  // only for a visible control. The image set stays until ControlDestroy.
  ControlClearState(c, kStateHovered);
  ReleaseFont(c);
}

// Every control up the parent chain must pass, so hiding a parent hides its children without
// touching their state. Null passes as visible because the loop does not run, so callers test for
// null first. During shutdown a control never counts as visible.
bool ControlIsVisible(const Control* c) {
  for (; c; c = c->parent) {
    if (!(c->state & kStateVisible) || !(c->enable & 1) || !c->window || !c->window->visible || ShuttingDown)
      return false;
  }
  return true;
}

// Like visibility, but each link of the chain needs the active bit as well, and ShuttingDown is
// not asked.
bool ControlIsActive(const Control* c) {
  for (; c; c = c->parent) {
    if ((c->state & (kStateVisible | kStateActive)) != (kStateVisible | kStateActive) || !(c->enable & 1) ||
        !c->window || !c->window->visible)
      return false;
  }
  return true;
}

// The corners are inclusive: with the window at x 100, a control at x 10 and 20 wide spans 110 to
// 129.
void ControlScreenRect(const Control* c, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  *x0 = WindowX(c) + c->x;
  *y0 = WindowY(c) + c->y;
  *x1 = *x0 + c->w - 1;
  *y1 = *y0 + c->h - 1;
}

// Marks without asking for visibility. Code that has just hidden a control needs this, since
// ControlInvalidate would then do nothing and leave the old pixels.
void ControlInvalidateRect(Control* c) {
  int32_t x0, y0, x1, y1;
  ControlScreenRect(c, &x0, &y0, &x1, &y1);
  UiAddDirtyRect(x0, y0, x1, y1, 0);
}

void ControlInvalidate(Control* c) {
  if (c && ControlIsVisible(c)) ControlInvalidateRect(c);
}

// The point is used only for MouseEnter; callers without a pointer position pass -1. Bits are cut
// to 16.
void ControlSetState(Control* c, uint32_t bits, int x, int y) {
  const uint16_t add = static_cast<uint16_t>(bits);
  // When all the bits are set already nothing happens, and OnStateChange is not called either.
  if ((c->state & add) == add) return;
  const uint16_t old = c->state;
  const bool wasVisible = ControlIsVisible(c);
  c->state |= add;
  const bool visible = ControlIsVisible(c);
  // Marks when the control appears or disappears, or when its active bit changes while it is
  // shown.
  if (wasVisible != visible || (visible && ((old ^ c->state) & kStateActive))) ControlInvalidateRect(c);
  if (add & kStateChecked) c->Invalidate();
  if ((add & kStateHovered) && !(old & kStateHovered)) {
    // The old control must lose its hover before the new one enters. Its MouseLeave sets
    // HoveredControl to null, which in the other order would wipe out the new hover.
    if (HoveredControl && HoveredControl != c) ControlClearState(HoveredControl, kStateHovered);
    c->MouseEnter(x, y, 1, 1);
  }
  if ((add & kStatePressed) && !(old & kStatePressed)) {
    // At most one control is recorded as pressed, so the earlier one drops its bit first.
    if (PressedControl && PressedControl != c) ControlClearState(PressedControl, kStatePressed);
    PressedControl = c;
  }
  c->OnStateChange();
}

void ControlClearState(Control* c, uint32_t bits) {
  uint16_t clear = static_cast<uint16_t>(bits);
  // A control that is hidden while hovered loses the hover with it.
  if ((clear & kStateVisible) && (c->state & kStateHovered)) clear |= kStateHovered;
  if (!(c->state & clear)) return;
  // The leave is reported before the bits go: once the visible bit is cleared, ControlIsVisible
  // would fail and the leave sound and callback would be skipped.
  if ((clear & kStateHovered) && (c->state & kStateHovered) && ControlIsVisible(c)) c->MouseLeave(0);
  if ((clear & kStatePressed) && (c->state & kStatePressed) && PressedControl == c) PressedControl = nullptr;
  if (clear & kStateChecked) c->Invalidate();
  // A control hidden while hovered keeps no hover.
  if (HoveredControl == c && (clear & kStateHovered)) HoveredControl = nullptr;
  c->state &= static_cast<uint16_t>(~clear);
  // Uses the unconditional form because a control just hidden no longer counts as visible, yet its
  // area must be repainted.
  if (clear & (kStateVisible | kStateActive)) ControlInvalidateRect(c);
  c->OnStateChange();
}

// Bit 0 of enable is a second switch beside the state bits. Hiding through it leaves the visible
// and active bits as they were, so enabling again brings back the earlier state.
void ControlEnable(Control* c, uint32_t bits) {
  const bool was = ControlIsVisible(c);
  c->enable |= static_cast<uint16_t>(bits);
  if (ControlIsVisible(c) != was) ControlInvalidateRect(c);
  c->OnStateChange();
}

void ControlDisable(Control* c, uint32_t bits) {
  const bool was = ControlIsVisible(c);
  c->enable &= static_cast<uint16_t>(~bits);
  // Compares visibility before and after, so clearing other bits, or disabling a control that was
  // hidden anyway, marks nothing.
  if (ControlIsVisible(c) != was) ControlInvalidateRect(c);
  c->OnStateChange();
}

int ControlPaint(Control* c) {
  if (!ControlIsVisible(c)) return 0;
  int32_t x0, y0, x1, y1;
  ControlScreenRect(c, &x0, &y0, &x1, &y1);
  const DrawRect saved = DrawBounds;
  const uint32_t clip = ClipMode;
  int answer = 0;
  // UiClipNext hands out the pieces to paint, numbered from 1, until it answers 0. Draw runs once
  // for each piece with the bounds set to it, so an override must give the same picture every
  // time.
  for (int n = 1;; ++n) {
    int32_t p[4];
    answer = UiClipNext(x0, y0, x1, y1, &p[0], &p[1], &p[2], &p[3], n, c->window);
    if (!answer) break;
    DrawBounds = DrawRect{p[0], p[1], p[2], p[3]};
    ClipMode = 1;
    c->Draw();
  }
  // The clip globals are shared by all drawing, so they are put back. The loop ends only on a 0
  // answer, which makes the result 0 in either case.
  DrawBounds = saved;
  ClipMode = clip;
  return answer;
}

// True only when one single piece covers the whole rectangle. Two dirty halves that cover it
// together do not count.
bool ControlIsFullyDirty(Control* c) {
  int32_t x0, y0, x1, y1;
  ControlScreenRect(c, &x0, &y0, &x1, &y1);
  int32_t p[4];
  for (int n = 1; UiClipNext(x0, y0, x1, y1, &p[0], &p[1], &p[2], &p[3], n, c->window); ++n)
    if (p[0] <= x0 && p[1] <= y0 && p[2] >= x1 && p[3] >= y1) return true;
  return false;
}

// While the drag flag is set ControlHitTest accepts only controls with the drop-target bit.
void ControlEnterCursor(Control* c, int arg) {
  // The drag cursor itself comes with the cursor's pictures.
  g_CursorDragFlag = 1;
  if (c->enterCallback) c->enterCallback(c->id, arg);
}

// Takes the drop-target bit from all controls before the flag goes, so none is left for the next
// drag. Without a callback the answer is 0.
int ControlLeaveCursor(Control* c) {
  UiClearStateAll(kStateDropTarget);
  g_CursorDragFlag = 0;
  return c->leaveCallback ? c->leaveCallback(c->id) : 0;
}

void ControlSetTextColour(Control* c, uint32_t colour) {
  // Only the low 8 bits count: 258 is compared and stored as 2, and an unchanged colour causes no
  // redraw.
  const uint8_t value = static_cast<uint8_t>(colour);
  if (c->textColour == value) return;
  c->textColour = value;
  c->Invalidate();
}

int ControlHitTest(Control* c, int x, int y, int click) {
  const UiMessage none{};
  // The click argument chooses the gate: a control may ignore clicks yet still react to moves, or
  // the reverse.
  if (!(click ? c->AcceptsClick(&none) : c->AcceptsMouseMove(&none))) return 0;
  if (g_CursorDragFlag && !(c->state & kStateDropTarget)) return 0;
  const int left = WindowX(c) + c->x, top = WindowY(c) + c->y;
  // Right and bottom edges are outside: left 100 and width 20 accept x from 100 to 119, the same
  // pixels that ControlScreenRect covers.
  if (x < left || x >= left + c->w || y < top || y >= top + c->h) return 0;
  // Buttons and pictures may have an irregular shape, so inside the rectangle the drawn pixel
  // decides.
  if (c->type == kControlButton || c->type == kControlPicture) return ControlPixelHit(c, x, y) ? 1 : 0;
  // A list box's column limits come with the list box.
  return 1;
}

// Finds out whether the control paints this point by really drawing it. A marker value is put into
// the screen pixel, Draw runs clipped to that pixel, and a changed value means a hit. The old
// pixel is then restored, so nothing shows. Draw overrides are therefore also called for hit
// tests, not only for painting.
bool ControlPixelHit(Control* c, int x, int y) {
  if (c->style & kStyleRectHit) return true;
  // A point off the screen bitmap cannot be tested: no hit, nothing written.
  if (!ScreenBitmap.pixels || x < 0 || y < 0 || static_cast<uint32_t>(x) >= ScreenBitmap.width ||
      static_cast<uint32_t>(y) >= ScreenBitmap.height)
    return false;
  // A pixel index, not a byte offset: in a bitmap 1024 wide, the point (5, 2) is 2 * 1024 + 5 =
  // 2053. The typed pointers below scale it, and only the one that fits the depth is used.
  const size_t at = static_cast<size_t>(y) * ScreenBitmap.width + static_cast<size_t>(x);
  const bool eight = BitmapIs8Bit(&ScreenBitmap);
  uint8_t* p8 = static_cast<uint8_t*>(ScreenBitmap.pixels) + at;
  uint16_t* p16 = static_cast<uint16_t*>(ScreenBitmap.pixels) + at;
  const uint16_t kept = eight ? *p8 : *p16;
  const uint16_t sentinel = eight ? 254 : 0xFE01;
  if (eight)
    *p8 = static_cast<uint8_t>(sentinel);
  else
    *p16 = sentinel;
  // Draw depends on these globals, so they are set to a plain clipped pass over one pixel and
  // restored afterwards. A hit test may come in the middle of other work that relies on them.
  const DrawRect bounds = DrawBounds;
  const uint32_t clip = ClipMode, measure = MeasureMode, animation = AnimationPass;
  DrawBounds = DrawRect{x, y, x, y};
  ClipMode = 1;
  MeasureMode = 0;
  AnimationPass = 0;
  // Shadows are kept out of the test by the blitters' shadow nesting once they exist.
  c->Draw();
  // The result must be read before the old pixel is written back.
  const uint16_t now = eight ? *p8 : *p16;
  if (eight)
    *p8 = static_cast<uint8_t>(kept);
  else
    *p16 = kept;
  DrawBounds = bounds;
  ClipMode = clip;
  MeasureMode = measure;
  AnimationPass = animation;
  return now != sentinel;
}

// Runs on entry and again for moves while hovered; comparing HoveredControl with c tells the two
// apart.
void ControlMouseEnter(Control* c, int x, int y, int moved, int hovered) {
  PlaySound(c->enterSound);
  const int wx = WindowX(c), wy = WindowY(c);
  if (moved && c->moveCallback) c->moveCallback(c->id, x - (wx + c->x), y - (wy + c->y));
  // The second argument is 0 on entry and 1 for later moves, so this call has to come before
  // HoveredControl is set below.
  if (hovered && c->hoverCallback)
    c->hoverCallback(c->id, HoveredControl == c ? 1 : 0, 1, x - wx + c->x, y - wy + c->y, -1, -1);
  if (HoveredControl != c) {
    HoveredControl = c;
    if (c->style & kStyleHoverRedraw) {
      c->Invalidate();
      RepaintRequested = 1;
    }
    // The status text is set only on entry, not on each move.
    if (UiSetStatusText(c->statusText, 1, 1, 1, -1)) RepaintRequested = 1;
  }
}

// Clears HoveredControl without checking that it is c, so it must run before another control takes
// the hover. The hover callback gets 0 as its third argument and -1 for the positions.
void ControlMouseLeave(Control* c, int) {
  PlaySound(c->leaveSound);
  if (c->hoverCallback) c->hoverCallback(c->id, 1, 0, -1, -1, -1, -1);
  HoveredControl = nullptr;
  if (c->style & kStyleHoverRedraw) {
    c->Invalidate();
    RepaintRequested = 1;
  }
  if (UiSetStatusText("", 1, 1, 0, -1)) RepaintRequested = 1;
}

void ControlNotifyGame(Control* c, int x, int y, int row) {
  // A nonzero answer from the first hook ends the matter. Otherwise the second one gets the
  // control's help text; either hook may be unset.
  if (g_UiGameHooks.rightClickFirst && g_UiGameHooks.rightClickFirst(x, y, c->id, row)) return;
  if (g_UiGameHooks.rightClickSecond) g_UiGameHooks.rightClickSecond(x, y, c->helpText);
}

namespace {
// An answer of 0 means the message is used up, while 1 lets it go on, possibly rewritten as 202 or
// 203.
int PointerMessage(Control* c, UiMessage* m) {
  switch (m->code) {
    case 2:
      // List boxes take no press from this path.
      if (!c->AcceptsClick(m) || c->type == kControlListBox || !c->HitTest(m->x, m->y, 1)) return 1;
      PlaySound(c->pressSound);
      // As with buttons, a callback replaces the press, so there is no pressed bit and no 202.
      if (c->pressCallback) {
        c->pressCallback(c->id, m->x - (WindowX(c) + c->x), m->y - (WindowY(c) + c->y));
        return 0;
      }
      ControlSetState(c, kStatePressed, -1, -1);
      m->code = 202;
      m->a = c->id;
      m->source = c;
      return 1;
    case 3:
      // Buttons are left out because Button completes its own clicks. Only a control that took the
      // press can turn the release into 203.
      if (!c->AcceptsClick(m) || c->type == kControlButton || c->type == kControlListBox ||
          !(c->state & kStatePressed))
        return 1;
      PlaySound(c->releaseSound);
      ControlClearState(c, kStatePressed);
      m->code = 203;
      m->a = c->id;
      m->source = c;
      return 1;
    case 4:
      if (ControlIsVisible(c) && c->HitTest(m->x, m->y, 1)) {
        c->NotifyGame(m->x, m->y, -1);
        return 0;
      }
      return 1;
    case 6:
      if (!c->AcceptsMouseMove(m)) return 1;
      // The first control hit claims the move by setting the source. Controls asked later see it,
      // skip their hit test and drop a hover they still hold.
      if (!m->source && c->HitTest(m->x, m->y, 0)) {
        // Already hovered: MouseEnter is called directly, because ControlSetState returns early
        // for a bit that is set and the move callback would get nothing.
        if (c->state & kStateHovered)
          c->MouseEnter(m->x, m->y, 1, 1);
        else
          ControlSetState(c, kStateHovered, m->x, m->y);
        m->a = c->id;
        m->source = c;
      } else if ((c->state & kStateHovered) && m->source != c) {
        ControlClearState(c, kStateHovered);
      }
      return 1;
    default:
      return 1;
  }
}

// A style bit may change how the control is drawn (a highlight): a change
// marks it, as a state change does.
void SetStyle(Control* c, uint32_t style) {
  if (c->style == style) return;
  c->style = style;
  c->Invalidate();
}

// Moves or resizes the control. A shown control is marked where it stood and
// where it now stands, so its old pixels go and it is drawn in its new place.
void Place(Control* c, int x, int y, int w, int h) {
  // Compares after cutting to 16 bits, as the fields are stored: 65535 equals a field of -1, so
  // such a message does not count as a move.
  const auto same = [](int16_t field, int v) { return field == static_cast<int16_t>(v); };
  if (same(c->x, x) && same(c->y, y) && same(c->w, w) && same(c->h, h)) return;
  ControlInvalidate(c);
  c->x = static_cast<int16_t>(x);
  c->y = static_cast<int16_t>(y);
  c->w = static_cast<int16_t>(w);
  c->h = static_cast<int16_t>(h);
  ControlInvalidate(c);
}
}  // namespace

// Messages addressed by id act only on the control whose id is in a, and many then answer 0 to end
// there. Messages by group answer 1, so that other members can receive them too. Codes outside 2
// to 161 pass through untouched.
int ControlHandleMessage(Control* c, UiMessage* m) {
  if (m->code < 2 || m->code > 161) return 1;
  if (m->code <= 8) return PointerMessage(c, m);
  const bool byId = m->a == c->id;
  const bool byGroup = m->a == c->group;
  // The low 16 bits serve the single-coordinate messages; Place narrows them to signed, so 65526
  // becomes -10.
  const uint16_t low = static_cast<uint16_t>(m->b);
  switch (m->code) {
    case 101: if (!byId) return 1; ControlSetState(c, static_cast<uint32_t>(m->b), -1, -1); return 0;
    case 103: if (!byId) return 1; ControlSetTextColour(c, low); return 0;
    case 104: if (!byId) return 1; Place(c, low, c->y, c->w, c->h); return 0;
    case 105: if (!byId) return 1; Place(c, c->x, low, c->w, c->h); return 0;
    case 106: if (!byId) return 1; Place(c, c->x, c->y, low, c->h); return 0;
    case 107: if (!byId) return 1; Place(c, c->x, c->y, c->w, low); return 0;
    case 111: if (byGroup) ControlEnable(c, static_cast<uint32_t>(m->b)); return 1;
    case 112:
    case 125:
      if (!byId) return 1;
      SetText(&c->statusText, m->b);
      // The status line already shows the old text when the pointer is over the control, so it is
      // replaced at once.
      if (HoveredControl == c) UiSetStatusText(c->statusText, 1, 0, 1, -1);
      return m->code == 112 ? 0 : 1;
    case 114: if (!byId) return 1; ReplaceImageSet(c, m->b); return 0;
    case 115: if (!byId) return 1; Place(c, static_cast<int>(m->b), static_cast<int>(m->c), c->w, c->h); return 0;
    case 122:
      if (!byId) return 1;
      // Unlike 114, this keeps the loaded set when the name is the same apart from case, which
      // saves a release and a load.
      if (SameNameNoCase(c->imageName, reinterpret_cast<const char*>(m->b))) return 1;
      ReplaceImageSet(c, m->b);
      c->FitToImage();
      // Also covers a null name, for which ReplaceImageSet marks nothing.
      c->Invalidate();
      return 1;
    case 123: if (!byId) return 1; Place(c, c->x, c->y, static_cast<int>(m->b), static_cast<int>(m->c)); return 0;
    case 126:
      if (!byId) return 1;
      c->fontNumber = static_cast<uint8_t>(m->b);
      // The old font is given back before the pointer is overwritten.
      ReleaseFont(c);
      c->font = ControlLoadFont(c->fontNumber);
      return 1;
    // Callbacks travel as integers in b. Zero removes one, since callers test the pointer before
    // calling.
    case 129: if (byId) c->hoverCallback = reinterpret_cast<ControlHoverCallback>(m->b); return 1;
    case 130: if (byId) c->enterCallback = reinterpret_cast<ControlEnterCallback>(m->b); return 1;
    case 131: if (byId) c->leaveCallback = reinterpret_cast<ControlLeaveCallback>(m->b); return 1;
    case 137: if (byId) c->drawCallback = reinterpret_cast<ControlDrawCallback>(m->b); return 1;
    case 138: if (byId) c->pressCallback = reinterpret_cast<ControlPressCallback>(m->b); return 1;
    case 139: if (byId) c->moveCallback = reinterpret_cast<ControlMoveCallback>(m->b); return 1;
    case 144: if (byGroup) ControlDisable(c, static_cast<uint32_t>(m->b)); return 1;
    case 145: if (!byId) return 1; ControlClearState(c, static_cast<uint32_t>(m->b)); return 0;
    case 150: if (!byId) return 1; c->Invalidate(); return 0;
    // With the id at 0 the group's members no longer answer to their own ids. The group number
    // still reaches them, so 157 can bring the ids back.
    case 156: if (byGroup) c->id = 0; return 1;
    case 157: if (byGroup) c->id = c->savedId; return 1;
    case 158:
    case 159:
      // 158 shifts a whole group; 159 shifts one control by its saved id, which works even while
      // 156 has its id at 0. The offsets are signed: 65531 is -5, taking x from 40 to 35.
      if (m->code == 158 ? byGroup : m->a == c->savedId)
        Place(c, c->x + static_cast<int16_t>(low), c->y + static_cast<int16_t>(m->c), c->w, c->h);
      return 1;
    // Here b is the mask of bits to keep, not those to remove: style 6 with mask 0xFFFFFFFB leaves
    // 2. Message 161 adds bits instead.
    case 160: if (byId) SetStyle(c, c->style & static_cast<uint32_t>(m->b)); return 1;
    case 161: if (byId) SetStyle(c, c->style | static_cast<uint32_t>(m->b)); return 1;
    default: return 1;
  }
}
