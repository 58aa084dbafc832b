#include "screens/editor/editor_controls.h"

#include <cstdio>

#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/windows/window.h"

namespace {

TextEditDesc TextDesc(uint32_t id, int x, int y, int width, int height, const char* text) {
  TextEditDesc d{};
  d.id = static_cast<uint16_t>(id);
  d.type = kControlTextEdit;
  d.layer = 4;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = static_cast<int16_t>(width);
  d.h = static_cast<int16_t>(height);
  d.imageColour = kImageColourNone;
  d.fontNumber = 2;
  d.textColour = 1;
  d.text = text ? text : "";
  return d;
}

}  // namespace

void AddEditorLabel(Window* w, uint32_t id, int x, int y, int width, int height, const char* text, int justify) {
  TextEditDesc d = TextDesc(id, x, y, width, height, text);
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
  d.id = static_cast<uint16_t>(id);
  d.type = kControlToggleButton;
  d.layer = 3;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = static_cast<int16_t>(width);
  d.h = 30;
  d.justify = 2;
  d.imageColour = kImageColourNone;
  d.fontNumber = 2;
  d.textColour = 1;
  d.pressSound = 1;
  d.imageName = const_cast<char*>("eventset.imb");
  d.imageY = 5;
  d.uncheckedFrame = 2;
  d.checkedFrame = 3;
  d.caption = caption;
  d.textLeft = 33;
  d.textW = static_cast<uint32_t>(width - 33);
  d.textH = 30;
  d.checked = checked ? 1 : 0;
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(w, t);
}

void AddEditorPicture(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int frame) {
  PictureDesc d{};
  d.id = static_cast<uint16_t>(id);
  d.type = kControlPicture;
  d.layer = 3;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = static_cast<int16_t>(width);
  d.h = static_cast<int16_t>(height);
  d.imageColour = kImageColourNone;
  d.style = kStyleNoDragHandle;
  d.imageName = const_cast<char*>(set);
  d.frame = static_cast<int16_t>(frame);
  if (Picture* p = PictureCreate(nullptr, &d)) {
    WindowAddControl(w, p);
    if (width == 0) p->FitToImage();
  }
}

void ReadEditorField(Window* w, uint32_t id, char* to, size_t size) {
  if (size == 0) return;
  to[0] = '\0';
  UiMessage q{};
  q.code = 142;
  q.a = id;
  Control* c = w ? WindowFindControl(w, id) : nullptr;
  if (!c || c->HandleMessage(&q) != 0 || !q.b) return;
  std::snprintf(to, size, "%s", reinterpret_cast<const char*>(q.b));
}
