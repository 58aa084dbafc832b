/*
 * Builds hot spots from a layout record or a desc and drives their three responses: a timed
 * repeat, a click and hot keys. MouseEnter sets the first due time in nextRepeat, message 0 then
 * calls HotSpotRepeat while the active spot stays hovered, and MouseLeave resets the count. For
 * both the repeat and the click, a callback set by message wins over the target control id. The
 * cursor to return to is held in savedCursor between MouseEnter and MouseLeave.
 */
#include "ui/controls/hot_spot.h"

#include <cstring>

#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "ui/controls/control_draw.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"

namespace {
constexpr uint32_t kCtrl = 4;
}

Control* HotSpotLoad(const uint8_t* r, uint32_t size, const char*) {
  if (size < kHotSpotRecordBytes) return nullptr;
  HotSpot* h = new HotSpot();
  ControlLoadCommon(h, r);
  h->cursorId = cdv::ReadLE16(r + 53);
  h->firstDelay = cdv::ReadLE32(r + 55);
  h->interval = cdv::ReadLE32(r + 59);
  h->repeatTarget = cdv::ReadLE16(r + 63);
  h->clickTarget = cdv::ReadLE16(r + 65);
  h->action = cdv::ReadLE16(r + 67);
  h->direction = cdv::ReadLE16(r + 69);
  // The four key codes end the record: the last is read at 71 + 2 * 3 = 77 and takes bytes 77 and
  // 78, hence the 79 bytes required.
  for (int i = 0; i < 4; ++i) h->hotKeys[i] = HotKeyFromLayoutCode(cdv::ReadLE16(r + 71 + 2 * i));
  return h;
}

HotSpot* HotSpotCreate(HotSpot* h, const HotSpotDesc* d) {
  if (!h) h = new HotSpot();
  ControlConstruct(h, d);
  h->type = kControlHotSpot;
  h->cursorId = d->cursorId;
  h->firstDelay = d->firstDelay;
  h->interval = d->interval;
  h->repeatTarget = d->repeatTarget;
  h->clickTarget = d->clickTarget;
  h->action = d->action;
  h->direction = d->direction;
  std::memcpy(h->hotKeys, d->hotKeys, sizeof h->hotKeys);
  return h;
}

void HotSpotRepeat(HotSpot* h) {
  const UiMessage none{};
  if (!h->AcceptsMouseMove(&none) || (!h->repeatTarget && !h->repeatCallback)) return;
  const uint32_t now = BackendGetTicks();
  // The signed difference survives a wrap of the tick counter: with now at 0xFFFFFFFB and
  // nextRepeat at 5 it is -10, so the repeat is still ahead.
  if (static_cast<int32_t>(now - h->nextRepeat) < 0) return;
  int px = 0, py = 0;
  GetMousePosition(g_UiCursor, &px, &py);
  if (!h->HitTest(px, py, 0)) return;
  ++h->repeatCount;
  if (h->repeatCallback) {
    h->repeatCallback(h->action, h->direction, static_cast<int>(h->repeatCount));
    return;
  }
  if (Control* target = UiFindControl(h->repeatTarget))
    target->RepeatAction(h->action, h->direction, static_cast<int>(h->repeatCount));
  h->nextRepeat = now + h->interval;
}

int HotSpot::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  switch (m->code) {
    case 0:
      if (HoveredControl == this && ControlIsActive(this)) HotSpotRepeat(this);
      break;
    case 132:
      if (byId) repeatCallback = reinterpret_cast<HotSpotRepeatCallback>(m->b);
      break;
    case 133:
      if (byId) clickCallback = reinterpret_cast<HotSpotClickCallback>(m->b);
      break;
    case 2:
      if (AcceptsClick(m) && (clickTarget || clickCallback) && HitTest(m->x, m->y, 1)) {
        if (clickCallback)
          clickCallback(action, direction);
        else if (Control* target = UiFindControl(clickTarget))
          target->ClickAction(action, direction);
      }
      break;
    case 7: {
      if (!AcceptsClick(m) || (m->d & kCtrl) || m->b == 0) break;
      // A match rewrites the message into a 202 from this spot and leaves the key in b. A zero
      // slot is unused. Without a match the message returns 1 unchanged, past the shared handler.
      for (uint16_t k : hotKeys)
        if (k != 0 && k == m->b) {
          ControlPlaySound(pressSound, 100);
          m->code = 202;
          m->a = id;
          m->source = this;
          return 1;
        }
      return 1;
    }
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void HotSpot::MouseEnter(int px, int py, int moved, int hovered) {
  if (moved && moveCallback) moveCallback(id, px - ControlScreenX(this), py - ControlScreenY(this));
  if (HoveredControl != this) {
    if (cursorId) {
      // A pending cursor is saved before the shown one, as it was due to replace it; -1 means none
      // is pending.
      savedCursor = PendingCursor != -1 ? PendingCursor : (g_UiCursor ? g_UiCursor->current : 0);
      PendingCursor = cursorId;
    }
    // A firstDelay of 0 makes the repeat due at once, in the call below.
    nextRepeat = BackendGetTicks() + firstDelay;
    HotSpotRepeat(this);
  }
  // The move was reported above, so the callback is hidden from the shared handler and put back
  // afterwards.
  ControlMoveCallback saved = moveCallback;
  moveCallback = nullptr;
  ControlMouseEnter(this, px, py, 0, hovered);
  moveCallback = saved;
}

void HotSpot::MouseLeave(int arg) {
  if (cursorId) {
    const int current = g_UiCursor ? g_UiCursor->current : 0;
    if (!(PendingCursor == 0 && current != cursorId)) PendingCursor = savedCursor;
  }
  repeatCount = 0;
  ControlMouseLeave(this, arg);
}

void HotSpot::Draw() { ControlDebugFrame(this, ControlScreenX(this), ControlScreenY(this), w, h); }
