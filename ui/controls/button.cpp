/*
 * Turns pointer and hot-key messages into a press (202) and a completed click (203), and draws the
 * control from two frames of an image set with a caption over them. A press of the left button on
 * a non-toggling button runs its own message loop until the release, so one call of HandleMessage
 * covers the whole hold; toggling buttons and hot keys get press and release as separate messages.
 * The pressed and checked bits live in the shared control state, and drawing reads them from
 * there. Any repaint or idle call may remove the button, so the hold watches for that. Messages
 * without a case here fall through to the base table.
 */
#include "ui/controls/button.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "platform/core/image_list.h"
#include "platform/core/strutil.h"
#include "ui/controls/control_draw.h"
#include "ui/input/event_pump.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
constexpr uint32_t kCtrl = 4;
constexpr uint32_t kLeftHeld = 0x400;

// A zero slot is an empty one and a zero key matches nothing, so an unassigned button cannot be
// fired by a message without a key.
bool IsHotKey(const Button* b, uintptr_t key) {
  if (key == 0) return false;
  for (uint16_t k : b->hotKeys)
    if (k != 0 && k == key) return true;
  return false;
}

// Follows the pointer until the left button comes up: sliding off releases
// without a click, sliding back presses again. A move that reports the left
// button up ends the hold too, so that a release lost outside the window
// cannot keep the loop going. False when the button left its window during
// the hold (the idle hook or a repaint may rebuild the window): the object is
// gone and the hold ends at once.
bool HoldLoop(Button* b) {
  // The watch's current pointer turns null when the button leaves its window. It must be tested
  // before b is touched again after any call that can repaint or run game code.
  ControlWalk watch(b->window, b, nullptr);
  for (;;) {
    PumpSDLEvents();
    UiMessage m = UiGetMessage();
    if (!watch.current) return false;
    if (m.code == 3) return true;
    if (m.code == 6) {
      if (!(m.d & kLeftHeld)) return true;
      const bool over = b->HitTest(m.x, m.y, 1) != 0;
      const bool pressed = (b->state & kStatePressed) != 0;
      // The press and click here rewrite the local message m, not the caller's. The 202 and 203 of
      // sliding on and off therefore end in this loop.
      if (over && !pressed) ButtonPress(b, &m);
      else if (!over && pressed) ButtonClick(b, &m);
      if (!watch.current) return false;
    }
    if (g_UiGameHooks.idle) g_UiGameHooks.idle();
    if (!watch.current) return false;
  }
}

void SetCaption(Button* b, uintptr_t text) { SetString(&b->caption, reinterpret_cast<const char*>(text)); }
}  // namespace

Control* ButtonLoad(const uint8_t* r, uint32_t size, const char* caption) {
  // This check covers the tail reads below: the last offset used is 77, inside the 82 bytes.
  if (size < kButtonRecordBytes) return nullptr;
  Button* b = new Button();
  ControlLoadCommon(b, r);
  b->normalFrame = cdv::ReadLE16(r + 53);
  b->pressedFrame = cdv::ReadLE16(r + 57);
  // Layout codes are turned into key symbols here, since IsHotKey compares with the key a message
  // carries. ButtonCreate copies its keys unchanged because a description already holds symbols.
  for (int i = 0; i < 4; ++i) b->hotKeys[i] = HotKeyFromLayoutCode(cdv::ReadLE16(r + 59 + 2 * i));
  b->textInsetX = cdv::ReadLE16(r + 67);
  b->textInsetY = cdv::ReadLE16(r + 69);
  b->textW = static_cast<int16_t>(cdv::ReadLE16(r + 71));
  b->textH = static_cast<int16_t>(cdv::ReadLE16(r + 73));
  b->toggles = r[75];
  // A shift of 0 stands for 2, so a record cannot ask for a caption that stays still when pressed.
  b->pressShiftY = r[76] ? r[76] : 2;
  b->pressShiftX = r[77] ? r[77] : 2;
  b->caption = ControlCopyText(caption);
  return b;
}

Button* ButtonCreate(Button* b, const ButtonDesc* d) {
  if (!b) b = new Button();
  // The description overwrites the common fields, pointers included, without releasing what they
  // held. A button passed in must not own texts, an image set or a font yet.
  ControlConstruct(b, d);
  b->type = kControlButton;
  b->normalFrame = d->normalFrame;
  b->pressedFrame = d->pressedFrame;
  std::memcpy(b->hotKeys, d->hotKeys, sizeof b->hotKeys);
  b->textInsetX = d->textInsetX;
  b->textInsetY = d->textInsetY;
  b->textW = d->textW;
  b->textH = d->textH;
  b->toggles = d->toggles;
  b->pressShiftY = d->pressShiftY ? d->pressShiftY : 2;
  b->pressShiftX = d->pressShiftX ? d->pressShiftX : 2;
  b->caption = ControlCopyText(d->caption);
  return b;
}

// The message is rewritten before the repaint, and b is not touched after it. The repaint runs at
// once because the hold loop that follows would otherwise start with the old picture on the
// screen.
int ButtonPress(Button* b, UiMessage* msg) {
  ControlSetState(b, kStatePressed, -1, -1);
  msg->code = 202;
  msg->a = b->id;
  msg->source = b;
  if (!(b->style & kStyleSilent)) ControlPlaySound(kSoundButtonDown, 100);
  b->Invalidate();
  UiUpdateScreen(1, 0);
  return 1;
}

void ButtonRelease(Button* b) {
  ControlClearState(b, kStatePressed);
  // Only a release flips the checked bit. A toggling button that was unchecked thus stays drawn as
  // pressed after the first click and comes up after the second.
  if (b->toggles) {
    if (b->state & kStateChecked)
      ControlClearState(b, kStateChecked);
    else
      ControlSetState(b, kStateChecked, -1, -1);
  }
  if (!(b->style & kStyleSilent)) ControlPlaySound(kSoundButtonUp, 100);
  b->Invalidate();
  UiUpdateScreen(1, 0);
}

int ButtonClick(Button* b, UiMessage* msg) {
  // Without a press the message keeps its code, so a stray release or key-up makes no 203.
  if (!(b->state & kStatePressed)) return 1;
  ButtonRelease(b);
  msg->code = 203;
  msg->a = b->id;
  msg->source = b;
  return 1;
}

void ButtonUncheck(Button* b) {
  if (!(b->state & kStateChecked)) return;
  ControlClearState(b, kStateChecked);
  b->Invalidate();
  UiUpdateScreen(1, 0);
}

void Button::Destroy(int flags) {
  // The caption goes first, because ControlDestroy deletes the object when bit 0 of flags is set.
  SetString(&caption, nullptr);
  ControlDestroy(this, flags);
}

int Button::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  switch (m->code) {
    case 2: {
      if (!AcceptsClick(m)) break;
      if (!HitTest(m->x, m->y, 1)) return 1;
      if (state & kStatePressed) return 0;
      // A press callback takes the place of the press: no state change, no hold and no 202. It
      // gets the point relative to the button's corner.
      if (pressCallback) {
        pressCallback(id, m->x - ControlScreenX(this), m->y - ControlScreenY(this));
        return 0;
      }
      {
        ControlWalk watch(window, this, nullptr);
        ButtonPress(this, m);
        if (!watch.current) return 0;
      }
      // A toggling button runs no hold. It stays pressed until the release message reaches case 3,
      // where ButtonClick flips it.
      if (toggles) return 0;
      // Sliding off before the release consumes the press: its 202 never
      // leaves the hold, and dialogs act on the 203 of a completed click.
      if (!HoldLoop(this)) return 0;
      // Still pressed after the hold means the button came up over it. ButtonClick then turns the
      // caller's message, by now a 202, into the 203 that is passed on.
      if (state & kStatePressed) return ButtonClick(this, m);
      return 0;
    }
    case 3:
      if (AcceptsClick(m) && (state & kStatePressed)) return ButtonClick(this, m);
      break;
    case 7:
      if (!AcceptsClick(m) || (m->d & kCtrl)) break;
      if (IsHotKey(this, m->b)) return ButtonPress(this, m);
      return 1;
    case 8:
      if (!AcceptsClick(m)) break;
      if (IsHotKey(this, m->b)) return ButtonClick(this, m);
      return 1;
    // Both codes set the caption; they differ in the answer, 0 for 113 and 1 for 124.
    case 113:
    case 124:
      if (!byId) break;
      SetCaption(this, m->b);
      Invalidate();
      return m->code == 113 ? 0 : 1;
    case 116:
      if (!byId) break;
      normalFrame = static_cast<uint16_t>(m->b);
      Invalidate();
      return 0;
    case 118:
      if (!byId) break;
      pressedFrame = static_cast<uint16_t>(m->b);
      Invalidate();
      return 0;
    case 152:
      if (!byId) break;
      // The key takes the first empty slot. When all four are filled it is dropped.
      for (uint16_t& k : hotKeys)
        if (k == 0) {
          k = static_cast<uint16_t>(m->b);
          break;
        }
      break;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void Button::MouseEnter(int x, int y, int moved, int) {
  // The base calls this again for moves while hovered, so only the first entry asks for a repaint.
  // The test must come before ControlMouseEnter, which sets HoveredControl.
  if (HoveredControl != this) {
    Invalidate();
    RepaintRequested = 1;
  }
  ControlMouseEnter(this, x, y, moved, moved);
}

void Button::MouseLeave(int arg) {
  Invalidate();
  RepaintRequested = 1;
  ControlMouseLeave(this, arg);
}

void Button::OnAttach(Window*) {
  // If either size is zero both are taken from the image, replacing even the one that was given.
  if ((w != 0 && h != 0) || !imageSet) return;
  Image* image = ImageListGet(imageSet, normalFrame);
  if (!image) return;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, image, 0);
  w = static_cast<int16_t>(b[0] + b[2]);
  h = static_cast<int16_t>(b[1] + b[3]);
}

void Button::Draw() {
  if (!ControlIsVisible(this)) return;
  // Checked looks like pressed in frame and caption shift, but the table choice below looks at
  // pressed alone, so a checked button still gets the hover table 20.
  const bool down = (state & (kStatePressed | kStateChecked)) != 0;
  const int frame = down ? pressedFrame : normalFrame;
  int table = 16;
  if (!(state & kStateActive))
    table = 11;
  else if ((state & kStateHovered) && !(state & kStatePressed))
    table = 20;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  ControlDrawImage(imageSet, frame, sx, sy, table, 253);
  // Without a text width the inset is taken off both sides: a button 100 wide with inset 8 leaves
  // 84.
  const int bw = textW ? textW : w - 2 * textInsetX;
  const int bh = textH ? textH : h - 2 * textInsetY;
  // While down the caption moves left and down: with shifts of 2, a text at (50, 20) is drawn at
  // (48, 22).
  const int tx = sx + textInsetX - (down ? pressShiftX : 0);
  const int ty = sy + textInsetY + (down ? pressShiftY : 0);
  if (caption && *caption) ControlDrawCaption(this, caption, tx, ty, bw, bh, 3, 0, 0, 1);
  ControlDebugFrame(this, sx, sy, w, h);
  if (caption && *caption) ControlDebugFrame(this, tx, ty, bw, bh);
}

Button* AddImageButton(Window* window, uint16_t id, int x, int y, int w, int h, const char* imageSet, uint16_t up,
                       uint16_t pressed, const char* caption, int layer, const char* statusText) {
  // The descriptor's name is copied when the button is made.
  char name[64];
  CopyBounded(name, imageSet ? imageSet : "", sizeof name - 1);
  ButtonDesc b{};
  ControlDescPlace(&b, id, kControlButton, layer, x, y, w, h);
  b.pressSound = 1;
  b.releaseSound = 2;
  if (caption) {
    b.fontNumber = 2;
    b.textColour = 1;
    b.caption = caption;
  }
  // The cast is harmless because ControlConstruct only copies the text and keeps no pointer to the
  // caller's.
  if (statusText && statusText[0]) b.statusText = const_cast<char*>(statusText);
  b.imageName = name;
  b.normalFrame = up;
  b.pressedFrame = pressed;
  Button* button = ButtonCreate(nullptr, &b);
  if (button) WindowAddControl(window, button);
  return button;
}
