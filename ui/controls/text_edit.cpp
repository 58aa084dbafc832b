/*
 * Holds an owned string, draws it and lets the player change it in place. A click goes through
 * HandleMessage to EditBegin, which runs EditRun's loop and then turns the click into a 202
 * report. The loop works on a local copy: TypeKey changes that copy and the caret, and Show builds
 * a second string with the caret in it, which Draw prefers to the stored text. The loop writes the
 * stored text back only at its end, and only if the field is still there, since the world steps
 * meanwhile. Labels are the same control with editing off.
 */
#include "ui/controls/text_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_clipboard.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/typed_text.h"
#include "ui/controls/control_draw.h"
#include "ui/cursor.h"
#include "ui/input/event_pump.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
constexpr uint32_t kTimeOutMs = 4000;
constexpr uint32_t kBlinkMs = 400;
constexpr uint32_t kCtrl = 4;
// Stands where the bar would in the off half of a blink, so the shown string keeps one length in
// both halves.
constexpr char kHiddenCaret = 30;

// The text edits alive, so that a control of another class that carries the
// text edit's type number is never taken for one.
std::unordered_set<const Control*>& LiveEdits() {
  static std::unordered_set<const Control*> edits;
  return edits;
}

void SetOwned(char** field, const std::string& s) { SetString(field, s.c_str()); }

// Builds the string with the caret in it: "ab" with the caret at 1 shows as "a|b". The position is
// limited to the text's length because std::string::insert throws beyond it.
void Show(TextEdit* e, const std::string& text) {
  std::string shown = text;
  shown.insert(e->caret <= shown.size() ? e->caret : shown.size(), 1, e->blinkOn ? '|' : kHiddenCaret);
  SetOwned(&e->shown, shown);
  e->Invalidate();
  UiUpdateScreen(1, 0);
}

int Lines(TextEdit* e, const std::string& text) {
  if (!e->font) return 1;
  int widest = 0;
  return TextLineCount(e->font, text.c_str(), e->w, &widest);
}

// Inserts a character at the caret unless the text is full or would need
// more lines than the control shows.
void Insert(TextEdit* e, std::string* text, char ch) {
  if (text->size() >= e->maxLength) return;
  text->insert(e->caret, 1, ch);
  ++e->caret;
  // Wrapping is known only with the character in place, so it goes in first and comes out again,
  // caret included, when the text outgrows visibleLines.
  if (static_cast<uint32_t>(Lines(e, *text)) > e->visibleLines) {
    --e->caret;
    text->erase(e->caret, 1);
  }
}

bool InsideEdit(const TextEdit* e, int x, int y) {
  const int sx = ControlScreenX(e), sy = ControlScreenY(e);
  return x >= sx && x < sx + e->w && y >= sy && y < sy + e->h;
}

// One key down of the edit: true when it ends the edit (Return, or Escape
// with the kept text back).
bool TypeKey(TextEdit* e, std::string* text, const std::string& kept, const UiMessage& m) {
  uint32_t key = static_cast<uint32_t>(m.b);
  int ch = static_cast<int>(m.c);
  // Both values become 13: the key so that the Tab case below is not taken, the character because
  // the accept test looks at ch.
  if ((e->style & kStyleEditTabAccepts) && key == 9) {
    key = 13;
    ch = 13;
  }
  switch (key) {
    case 273:
    case 274: {
      // Up and down move by an average line length, not by real columns. Half a line is taken off
      // for a last line that is partly filled: 90 characters on 3 lines give 90 / 2.5 = 36 a step.
      // A single line gives 0.5, so perLine stays 0 and the caret does not move.
      const double lines = Lines(e, *text) - 0.5;
      uint32_t perLine = 0;
      if (lines >= 1) perLine = static_cast<uint32_t>(static_cast<double>(text->size()) / lines);
      if (key == 273)
        e->caret = e->caret > perLine ? e->caret - perLine : 0;
      else
        e->caret = e->caret + perLine < text->size() ? e->caret + perLine : static_cast<uint32_t>(text->size());
      return false;
    }
    case 27:
      *text = kept;
      e->escaped = 1;
      return true;
    case 127:
      if (e->caret < text->size()) text->erase(e->caret, 1);
      return false;
    case 9:
      Insert(e, text, '\n');
      return false;
    case 276:
      if (e->caret > 0) --e->caret;
      return false;
    case 275:
      if (e->caret < text->size()) ++e->caret;
      return false;
    case 278:
      e->caret = 0;
      return false;
    case 279:
      e->caret = static_cast<uint32_t>(text->size());
      return false;
    default:
      break;
  }
  // The keys above work whatever character they carry. From here on a refused character ends the
  // key's handling, for Backspace and the Ctrl letters too.
  if (!EditCharAllowed(e, ch)) return false;
  if (ch == 13) {
    e->confirmed = 1;
    return true;
  }
  if (!(m.d & kCtrl)) {
    if (key == 8) {
      if (e->caret > 0) text->erase(--e->caret, 1);
    } else if (ch != 0) {
      Insert(e, text, static_cast<char>(ch));
    }
    return false;
  }
  switch (key) {
    case 'a':
      e->caret = 0;
      break;
    case 'e':
      e->caret = static_cast<uint32_t>(text->size());
      break;
    case 'b':
      if (e->caret > 0) --e->caret;
      break;
    case 'f':
      if (e->caret < text->size()) ++e->caret;
      break;
    case 'u':
      text->clear();
      e->caret = 0;
      break;
    case 'd':
      if (e->caret < text->size()) text->erase(e->caret, 1);
      break;
    case 'c':
      jorv_clipboard_copy(text->c_str());
      break;
    case 'v':
      // Pasted characters pass the same tests as typed ones. The cast matters where char is
      // signed: byte 0xE9 would arrive as -23 and be refused as negative.
      for (const char* p = jorv_clipboard_paste(); *p && text->size() < e->maxLength; ++p)
        if (EditCharAllowed(e, static_cast<unsigned char>(*p))) Insert(e, text, *p);
      break;
    default:
      break;
  }
  return false;
}

// Counts the edit loop among the modal loops while it runs.
struct ModalDepthHold {
  ModalDepthHold() { ++ModalDepth; }
  ~ModalDepthHold() { --ModalDepth; }
  ModalDepthHold(const ModalDepthHold&) = delete;
  ModalDepthHold& operator=(const ModalDepthHold&) = delete;
};
}  // namespace

TextEdit::TextEdit() { LiveEdits().insert(this); }
TextEdit::~TextEdit() { LiveEdits().erase(this); }
// Only the address is looked up; nothing is read through the pointer.
bool IsTextEdit(const Control* c) { return c && LiveEdits().count(c) != 0; }

const char* EditTextOf(Control* c) {
  if (!c) return nullptr;
  UiMessage q{};
  q.code = 142;
  q.a = c->id;
  if (c->HandleMessage(&q) != 0) return nullptr;
  return reinterpret_cast<const char*>(q.b);
}

const char* EditFieldText(Window* w, uint32_t id) {
  const char* text = w ? EditTextOf(WindowFindControl(w, id)) : nullptr;
  return text ? text : "";
}

void EditFieldCopy(Window* w, uint32_t id, char* to, size_t size) {
  if (size > 0) std::snprintf(to, size, "%s", EditFieldText(w, id));
}

// Reads little-endian fields at fixed offsets, so a short record is turned away before anything is
// allocated. A maxLength of 0 stays 0 here, unlike in EditCreate, and then Insert accepts no
// character.
Control* EditLoad(const uint8_t* r, uint32_t size, const char* text) {
  if (size < kTextEditRecordBytes) return nullptr;
  TextEdit* e = new TextEdit();
  ControlLoadCommon(e, r);
  e->editable = cdv::ReadLE32(r + 53);
  e->keepText = cdv::ReadLE32(r + 57);
  e->maxLength = cdv::ReadLE32(r + 65);
  e->fileNameChars = cdv::ReadLE32(r + 69);
  e->text = ControlCopyText(text ? text : " ");
  return e;
}

TextEdit* EditCreate(TextEdit* e, const TextEditDesc* d) {
  if (!e) e = new TextEdit();
  ControlConstruct(e, d);
  e->type = kControlTextEdit;
  e->editable = d->editable;
  e->keepText = d->keepText;
  e->maxLength = d->maxLength ? d->maxLength : kEditDefaultMaxLength;
  e->fileNameChars = d->fileNameChars;
  e->text = ControlCopyText(d->text ? d->text : "");
  return e;
}

bool EditCharAllowed(const TextEdit* e, int ch) {
  // The text holds Latin-1, one byte a character: a wider character would
  // go in as its low byte, another letter or a control code.
  if (ch < 0 || ch > 0xFF) return false;
  if (!TypedCharAccepted(ch)) return false;
  // strchr also finds the string's closing zero, so character 0 must be kept out of the search or
  // it would count as forbidden.
  if (e->fileNameChars && ch != 0 && std::strchr("\"*/:<>?\\", ch)) return false;
  return true;
}

void EditBegin(Control* c, UiMessage* msg) {
  if (IsTextEdit(c) && static_cast<TextEdit*>(c)->editable && !EditRun(static_cast<TextEdit*>(c))) {
    // The field went while it was typed in: nothing of it to report.
    *msg = UiMessage{};
    return;
  }
  // An edit reports after Escape and a time-out as well: the receiver can tell them apart by
  // escaped and confirmed, and fetch the text with message 142.
  msg->code = 202;
  msg->a = c->id;
  msg->source = c;
}

bool EditRun(TextEdit* e) {
  const std::string kept = e->text ? e->text : "";
  bool timeOut = (e->style & kStyleEditTimeOut) != 0;
  const uint32_t start = BackendGetTicks();
  uint32_t blinkAt = start;
  // Without keepText typing starts from nothing, while kept still holds the old text for Escape.
  std::string text = e->keepText ? kept : std::string();
  e->caret = static_cast<uint32_t>(text.size());
  e->blinkOn = 1;
  e->escaped = 0;
  e->confirmed = 0;
  Show(e, text);
  CursorHide(g_UiCursor, 0);
  bool live = true;
  {
    // Typing is a modal loop like a dialog's: the world steps under it,
    // once a pass, exactly when it steps under a box (in network play, or
    // where the settings let it run on), and that step or the idle pump may
    // take the field's window away meanwhile.
    ModalDepthHold modal;
    ControlWalk watch(e->window, e, nullptr);
    // With no window to watch, the field never counts as gone.
    const auto gone = [&] { return watch.window && (watch.windowGone || watch.current != e); };
    for (;;) {
      const uint32_t now = BackendGetTicks();
      if (timeOut && now - start > kTimeOutMs) break;
      if (now - blinkAt >= kBlinkMs) {
        blinkAt = now;
        e->blinkOn = e->blinkOn ? 0 : 1;
        Show(e, text);
      }
      PumpSDLEvents();
      // The button clicked after typing works at once.
      if (e->pressAwayEnds) {
        const InputEvent next = InputQueuePeek();
        if (next.type == 2 && !InsideEdit(e, next.x, next.y)) break;
      }
      const UiMessage m = UiGetMessage();
      if (m.code == 7 && TypeKey(e, &text, kept, m)) break;
      GameTick();
      if (m.code != 7 && !gone() && g_UiGameHooks.idle) g_UiGameHooks.idle();
      // GameTick or the idle hook may have removed the field, so this test comes before e is used
      // again.
      if (gone()) {
        live = false;
        break;
      }
      if (m.code != 7) continue;
      // The first key, even one that changes nothing, cancels the time-out for the rest of the
      // edit.
      timeOut = false;
      Show(e, text);
    }
  }
  if (live) {
    SetOwned(&e->text, text);
    SetString(&e->shown, nullptr);
    e->Invalidate();
  }
  UiUpdateScreen(1, 0);
  // Matches the CursorHide before the loop, also when the field is gone; hiding is counted, so a
  // missed call would leave the cursor hidden.
  CursorShow(g_UiCursor, 0);
  return live;
}

void TextEdit::Destroy(int flags) {
  SetString(&text, nullptr);
  SetString(&shown, nullptr);
  ControlDestroy(this, flags);
}

// Works out how many lines fit, which Insert uses as its limit. The last line needs no gap below
// it: with height 12, gap 3 and h 42, two lines of 15 leave 12, enough for a third. The result is
// at least 1.
void TextEdit::OnAttach(Window*) {
  visibleLines = 1;
  if (!font) return;
  const int line = font->height + font->lineGap;
  if (line <= 0) return;
  uint32_t n = static_cast<uint32_t>(h / line);
  if (h % line >= font->height) ++n;
  visibleLines = n ? n : 1;
}

int TextEdit::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  switch (m->code) {
    case 2:
      if (!AcceptsClick(m) || !HitTest(m->x, m->y, 1)) break;
      if (pressCallback) {
        pressCallback(id, m->x - ControlScreenX(this), m->y - ControlScreenY(this));
        return 0;
      }
      EditBegin(this, m);
      return 1;
    case 108:
      if (!byId) break;
      editable = static_cast<uint32_t>(m->b);
      return 0;
    case 113:
    case 124: {
      if (!byId) break;
      const char* t = reinterpret_cast<const char*>(m->b);
      // Equal text is skipped, which spares a repaint and also keeps the field's own buffer from
      // being passed to SetString as its source.
      if (!(text && t && std::strcmp(text, t) == 0)) {
        SetString(&text, t ? t : "");
        Invalidate();
      }
      return m->code == 113 ? 0 : 1;
    }
    case 142:
      if (!byId) break;
      // Hands out the stored buffer, not a copy; during an edit it does not yet hold what was
      // typed.
      m->b = reinterpret_cast<uintptr_t>(text);
      return 0;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void TextEdit::Draw() {
  if (!ControlIsVisible(this)) return;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  const char* t = shown ? shown : text;
  if ((style & kStyleEditShaded) && !MeasureMode && font && t && GlobalShadeTables[0]) {
    int bx = 0, by = 0, bw = 0, bh = 0;
    MeasureTextInBox(font, t, justify, ControlTextValign(valign), sx, sy, w, h, &bx, &by, &bw, &bh);
    // Shades the measured text rather than the whole control: text starting at 100 and 40 wide is
    // shaded from 92 to 147.
    RemapRect(&ScreenBitmap, GlobalShadeTables[0], bx - 8, by - 3, bx + bw + 7, by + bh + 2);
  }
  if (font && t && *t && window) {
    const int outline = (style & kStylePlainText) ? 0 : 1;
    DrawText(font, &ScreenBitmap, t, ControlTextX(this, sx, justify, outline), sy, w, h, textColour, justify,
             ControlTextValign(valign), 1, window->x, window->y, window->x + window->w - 1, window->y + window->h - 1,
             outline);
  }
  ControlDebugFrame(this, sx, sy, w, h);
}

TextEdit* AddTextLabel(Window* window, uint16_t id, int x, int y, int w, int h, const char* text, uint8_t justify,
                       uint8_t valign, uint8_t textColour, int8_t layer) {
  TextEditDesc d{};
  ControlDescPlace(&d, id, kControlTextEdit, layer, x, y, w, h);
  d.justify = justify;
  d.valign = valign;
  d.fontNumber = 2;
  d.textColour = textColour;
  // With editing off, a click that the label accepts only reports 202.
  d.editable = 0;
  d.maxLength = 1023;
  d.text = text ? text : "";
  TextEdit* e = EditCreate(nullptr, &d);
  if (e) WindowAddControl(window, e);
  return e;
}
