/*
 * Builds dialog controls in code and moves text and numbers between typed fields and values. The
 * builders share one pattern: a zeroed descriptor on the stack is filled with place, look and
 * content, a control is created from it, and the window receives it if creation succeeded. Place
 * and TextDesc give the shared defaults, which a builder then overrides where its look differs.
 * The text setters go the other way, sending messages to controls already in a window. Nothing is
 * remembered between calls, so controls are later found again by window and id.
 */
#include "screens/editor/editor_controls.h"

#include "platform/core/textformat.h"
#include "ui/controls/button.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/windows/window.h"

namespace {

// A template, because it sets the font and colour by field name on descriptors of different types.
// Callers fill their own fields afterwards, which is how EditorLabel replaces the colour 1 set
// here.
template <typename Desc>
void Place(Desc* d, uint32_t id, uint16_t type, int layer, int x, int y, int width, int height) {
  ControlDescPlace(d, id, type, layer, x, y, width, height);
  d->fontNumber = 2;
  d->textColour = 1;
}

}  // namespace

void EditorLabel(Window* w, uint32_t id, int x, int y, int width, int height, const char* text, int colour,
                 int justify) {
  TextEditDesc d{};
  Place(&d, id, kControlTextEdit, 3, x, y, width, height);
  d.textColour = static_cast<uint8_t>(colour);
  d.justify = static_cast<uint8_t>(justify);
  d.style = kStyleIgnoreClicks;
  d.editable = 0;
  d.maxLength = 1000;
  d.text = text ? text : "";
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

void EditorField(Window* w, uint32_t id, int x, int y, int width, int height, uint32_t maxLength, const char* text,
                 const char* status) {
  TextEditDesc d{};
  Place(&d, id, kControlTextEdit, 4, x, y, width, height);
  d.justify = 2;
  d.editable = 1;
  d.maxLength = maxLength;
  // The cast just fits the descriptor's non-const field. Nothing here writes through it, so
  // callers may pass string literals.
  d.statusText = const_cast<char*>(status);
  d.text = text ? text : "";
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

void EditorPicture(Window* w, uint32_t id, int x, int y, const char* set, int frame, int width, int height) {
  // The id is narrowed to 16 bits, so it must stay below 65536; ids around 33800 fit.
  AddPicture(w, static_cast<uint16_t>(id), x, y, width, height, set, frame, 2, kStyleIgnoreClicks | kStyleNoDragHandle);
}

namespace {

// Every toggle of the dialogs: a set's two frames at (imageX, imageY), a
// caption in its box, an optional radio group.
void Toggle(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int off, int on,
            const char* caption, int captionX, int captionW, const char* status, bool checked, uint32_t group = 0,
            int imageX = 0, int imageY = 0) {
  ToggleDesc d{};
  Place(&d, id, kControlToggleButton, 4, x, y, width, height);
  d.justify = 2;
  d.pressSound = 1;
  d.statusText = const_cast<char*>(status);
  d.imageName = const_cast<char*>(set);
  d.imageX = static_cast<uint32_t>(imageX);
  d.imageY = static_cast<uint32_t>(imageY);
  d.uncheckedFrame = static_cast<uint32_t>(off);
  d.checkedFrame = static_cast<uint32_t>(on);
  d.caption = caption ? caption : "";
  d.textLeft = static_cast<uint32_t>(captionX);
  d.textW = static_cast<uint32_t>(captionW);
  d.textH = static_cast<uint32_t>(height);
  d.radioGroup = group;
  d.checked = checked ? 1 : 0;
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(w, t);
}

}  // namespace

void EditorToggle(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int off, int on,
                  const char* caption, bool checked, int captionX, int captionW) {
  Toggle(w, id, x, y, width, height, set, off, on, caption, captionX, captionW, nullptr, checked);
}

// Passes radio group 0, so the box switches on its own, and leaves imageY at 0: the picture sits
// at the top of the box.
void EditorCheckBox(Window* w, uint32_t id, int x, int y, const char* caption, const char* status, bool checked,
                    int width, int height, int imageX, int captionX, int captionW) {
  Toggle(w, id, x, y, width, height, "trainbuy.imb", 9, 10, caption, captionX, captionW, status, checked, 0, imageX);
}

void EditorRadio(Window* w, uint32_t id, uint32_t group, int x, int y, int width, int height, const char* caption,
                 int captionX, int captionW, const char* status, bool checked) {
  // A box taller than 20 moves the picture down by half the excess: height 31 gives (31 - 20) / 2
  // = 5. At 20 or less the offset stays 0, since a negative one would turn into a huge unsigned
  // value.
  Toggle(w, id, x, y, width, height, "trndbut.imb", 6, 7, caption, captionX, captionW, status, checked, group, 0,
         height > 20 ? (height - 20) / 2 : 0);
}

ScrollBar* EditorSlider(Window* w, uint32_t id, int x, int y, const char* set, uint32_t positions, uint32_t page,
                        const char* status, int position) {
  ScrollBarDesc d{};
  Place(&d, id, kControlScrollBar, 4, x, y, 0, 0);
  d.statusText = const_cast<char*>(status);
  d.imageName = const_cast<char*>(set);
  d.range = positions;
  d.step = page;
  d.horizontal = 1;
  d.capW = 4;
  d.capH = 6;
  ScrollBar* bar = ScrollBarCreate(nullptr, &d);
  if (!bar) return nullptr;
  WindowAddControl(w, bar);
  ScrollBarSetPos(bar, position, 0);
  return bar;
}

ListBox* EditorList(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int rows, int rowW,
                    int rowH, int topMargin, int gap, const char* status, const char* rowImages) {
  ListBoxDesc d{};
  // Row images alone decide the drop-down style. It moves the list from layer 4 to 5, changes the
  // tenth setting from rowW + 10 to rowW + 6 (210 to 206 for rows 200 wide) and flips two of the
  // later flags. The settings are positional, so a value added or dropped would shift every one
  // after it.
  const bool drop = rowImages != nullptr;
  Place(&d, id, kControlListBox, drop ? 5 : 4, x, y, width, height);
  d.statusText = const_cast<char*>(status);
  d.imageName = const_cast<char*>(set);
  d.rowImageName = rowImages;
  // Rows left, the bar right of them, text left, keys on, the selection
  // shaded (a drop-down list: unshaded), the bar only when needed.
  d.settings = {static_cast<uint32_t>(rows), 4, static_cast<uint32_t>(topMargin), static_cast<uint32_t>(rowW),
                static_cast<uint32_t>(rowH), static_cast<uint32_t>(gap), 0, 2, 0,
                static_cast<uint32_t>(drop ? rowW + 6 : rowW + 10), 0, 2, 0, 1, 0, 0, 0, 0, drop ? 0u : 1u, 0, 1,
                drop ? 1u : 0u, 0};
  ListBox* list = ListBoxCreate(nullptr, &d);
  if (list) WindowAddControl(w, list);
  return list;
}

void EditorButton(Window* w, uint32_t id, int x, int y, const char* caption) {
  AddImageButton(w, static_cast<uint16_t>(id), x, y, 98, 30, "trainbuy.imb", 14, 15, caption);
}

// Reads sign and digits by hand and clamps at the end, so trailing letters are ignored: "-12abc"
// gives -12, or 0 when the minimum is 0. A blank between sign and digits ends the number at 0.
int64_t EditorReadNumber(const char* text, int64_t minimum, int64_t maximum) {
  int64_t v = 0;
  bool negative = false;
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t') ++p;
  // Either sign is stepped over, but a minus alone sets the flag.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  constexpr int64_t kCeiling = int64_t{1} << 40;  // beyond every field's width
  // Once v reaches 2^40, further digits are read but no longer added. The last step starts below
  // 2^40 and so ends below 2^44, far inside 64 bits. The final clamp is exact as long as the
  // bounds lie within 2^40 of zero.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v < kCeiling) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  return v < minimum ? minimum : v > maximum ? maximum : v;
}

void EditorSetText(Window* w, uint32_t id, const char* text) {
  if (w) WindowSendMessage(w, 113, id, reinterpret_cast<uintptr_t>(text ? text : ""), 0);
}

void EditorSetNumber(Window* w, uint32_t id, int style, double value, bool emptyForZero) {
  // Starts as the empty text, so skipping the formatting is what leaves the field blank. The
  // buffer dies on return, so the receiver of the message must not keep the pointer.
  char number[64] = "";
  if (!(emptyForZero && value == 0)) FormatNumber(number, sizeof number, style, 40, 1, value);
  EditorSetText(w, id, number);
}

namespace {

TextEditDesc TextDesc(uint32_t id, int x, int y, int width, int height, const char* text) {
  TextEditDesc d{};
  ControlDescPlace(&d, id, kControlTextEdit, 4, x, y, width, height);
  d.fontNumber = 2;
  d.textColour = 1;
  d.text = text ? text : "";
  return d;
}

}  // namespace

void AddEditorLabel(Window* w, uint32_t id, int x, int y, int width, int height, const char* text, int justify) {
  TextEditDesc d = TextDesc(id, x, y, width, height, text);
  // Replaces the layer 4 that TextDesc gave, so labels sit on a different layer from the editable
  // fields.
  d.layer = 3;
  d.justify = static_cast<uint8_t>(justify);
  d.editable = 0;
  d.maxLength = 1023;
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

void AddEditorField(Window* w, uint32_t id, int x, int y, int width, int height, int max, const char* text) {
  TextEditDesc d = TextDesc(id, x, y, width, height, text);
  d.justify = 2;
  d.imageColour = 0x7BDE;  // pale paper behind the typed text
  d.editable = 1;
  d.maxLength = static_cast<uint32_t>(max);
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

void AddEditorCheckBox(Window* w, uint32_t id, int x, int y, int width, const char* caption, bool checked) {
  ToggleDesc d{};
  ControlDescPlace(&d, id, kControlToggleButton, 3, x, y, width, 30);
  d.justify = 2;
  d.fontNumber = 2;
  d.textColour = 1;
  d.pressSound = 1;
  d.imageName = const_cast<char*>("eventset.imb");
  d.imageY = 5;
  d.uncheckedFrame = 2;
  d.checkedFrame = 3;
  d.caption = caption;
  d.textLeft = 33;
  // The caption gets what is left right of the 33 taken by the box, 167 for a width of 200. The
  // width must be at least 33, or the difference turns negative and becomes a huge unsigned value.
  d.textW = static_cast<uint32_t>(width - 33);
  d.textH = 30;
  d.checked = checked ? 1 : 0;
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(w, t);
}
