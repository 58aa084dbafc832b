/*
 * Keeps a two-state button, drawn with one frame for each state, and clears its rivals in a radio
 * group. A click or message 121 changes checked; a newly checked button sends message 162 through
 * its window, and the others of the same nonzero radioGroup uncheck themselves when it reaches
 * them. ToggleLoad and ToggleCreate fill the same fields, one from a stored record and the other
 * from a descriptor.
 */
#include "ui/controls/toggle_button.h"

#include <cstring>

#include "platform/core/byteorder.h"
#include "platform/core/strutil.h"
#include "ui/controls/control_draw.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"

namespace {
// Tells the other members of the group, which uncheck themselves.
void NotifyGroup(ToggleButton* t) {
  if (t->radioGroup && t->window) WindowSendMessage(t->window, 162, t->id, t->radioGroup, 0);
}
}  // namespace

Control* ToggleLoad(const uint8_t* r, uint32_t size, const char* caption) {
  // The last field read here starts at 93 and ends at 97, the record size, so this one test covers
  // all the reads below.
  if (size < kToggleRecordBytes) return nullptr;
  ToggleButton* t = new ToggleButton();
  ControlLoadCommon(t, r);
  t->imageX = cdv::ReadLE32(r + 53);
  t->imageY = cdv::ReadLE32(r + 57);
  t->uncheckedFrame = cdv::ReadLE32(r + 61);
  t->checkedFrame = cdv::ReadLE32(r + 65);
  t->textLeft = cdv::ReadLE32(r + 73);
  t->textTop = cdv::ReadLE32(r + 77);
  t->textW = cdv::ReadLE32(r + 81);
  t->textH = cdv::ReadLE32(r + 85);
  t->radioGroup = cdv::ReadLE32(r + 89);
  // Kept to exactly 0 or 1, because message 121 compares it directly with its own 0 or 1.
  t->checked = cdv::ReadLE32(r + 93) ? 1 : 0;
  t->caption = ControlCopyText(caption ? caption : "");
  return t;
}

ToggleButton* ToggleCreate(ToggleButton* t, const ToggleDesc* d) {
  if (!t) t = new ToggleButton();
  ControlConstruct(t, d);
  t->type = kControlToggleButton;
  t->imageX = d->imageX;
  t->imageY = d->imageY;
  t->uncheckedFrame = d->uncheckedFrame;
  t->checkedFrame = d->checkedFrame;
  t->caption = ControlCopyText(d->caption ? d->caption : "");
  t->textLeft = d->textLeft;
  t->textTop = d->textTop;
  t->textW = d->textW;
  t->textH = d->textH;
  t->radioGroup = d->radioGroup;
  t->checked = d->checked ? 1 : 0;
  return t;
}

void ToggleButton::Destroy(int flags) {
  SetString(&caption, nullptr);
  ControlDestroy(this, flags);
}

int ToggleButton::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  switch (m->code) {
    case 2:
      if (!AcceptsClick(m) || !HitTest(m->x, m->y, 1)) break;
      // A click cannot clear a checked radio button; it ends here with no sound and no 202.
      if (radioGroup && checked) return 0;
      checked = checked ? 0 : 1;
      if (checked) NotifyGroup(this);
      ControlPlaySound(pressSound, 100);
      Invalidate();
      // The click message itself is rewritten into the report, so whatever needs it as a click
      // must come before.
      m->code = 202;
      m->a = id;
      m->b = checked;
      m->source = this;
      return 1;
    case 113:
    case 124: {
      if (!byId) break;
      const char* text = reinterpret_cast<const char*>(m->b);
      if (caption && text && std::strcmp(caption, text) == 0) break;
      SetString(&caption, text);
      Invalidate();
      return m->code == 113 ? 0 : 1;
    }
    case 121: {
      if (!byId) break;
      const uint32_t now = m->b ? 1 : 0;
      // Returning early on an unchanged state keeps the group from being told again.
      if (now == checked) return 0;
      checked = now;
      Invalidate();
      NotifyGroup(this);
      return 0;
    }
    case 162:
      // The id test keeps the sender checked should its own message reach it, so members with the
      // same id would not uncheck each other.
      if (m->b == radioGroup && m->a != id && checked) {
        checked = 0;
        Invalidate();
      }
      break;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void ToggleButton::Draw() {
  if (!ControlIsVisible(this)) return;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  if (imageSet) {
    const bool lit = (style & kStyleHighlighted) || ((style & kStyleHoverRedraw) && (state & kStateHovered));
    ControlDrawImage(imageSet, static_cast<int>(checked ? checkedFrame : uncheckedFrame),
                     sx + static_cast<int>(imageX), sy + static_cast<int>(imageY), lit ? 20 : 16,
                     ControlImageTint(this));
  }
  if (caption && *caption) {
    const int ww = window ? window->w : 0, wh = window ? window->h : 0;
    int bw = static_cast<int>(textW), bh = static_cast<int>(textH);
    // Cuts the caption box to what is left of the window: 200 wide with x 150 and textLeft 20
    // leaves 30, even if textW is 60.
    if (ww - x - static_cast<int>(textLeft) < bw) bw = ww - x - static_cast<int>(textLeft);
    if (wh - y - static_cast<int>(textTop) < bh) bh = wh - y - static_cast<int>(textTop);
    ControlDrawCaption(this, caption, sx + static_cast<int>(textLeft), sy + static_cast<int>(textTop), bw, bh,
                       textColour, justify, ControlTextValign(valign), (style & kStylePlainText) ? 0 : 1);
  }
  ControlDebugFrame(this, sx, sy, w, h);
}
