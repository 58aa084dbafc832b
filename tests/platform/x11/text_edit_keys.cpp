/*
 * Builds a window around one text edit, queues the scripted keys as input events and runs the edit
 * over them, so a test gets the final text without a real keyboard.
 */
#include "tests/platform/x11/text_edit_keys.h"

#include "ui/controls/text_edit.h"
#include "ui/input/input_queue.h"
#include "ui/windows/window.h"

std::string RunTextEdit(const char* text, const std::vector<EditKey>& keys) {
  Window* win = new Window;
  WindowInit(win);
  win->w = 200;
  win->h = 40;
  TextEditDesc d;
  static_cast<ControlDesc&>(d) = ControlDesc{};
  d.id = 40;
  d.type = kControlTextEdit;
  d.w = 200;
  d.h = 20;
  d.imageColour = kImageColourNone;
  d.maxLength = 40;
  d.text = text;
  TextEdit* e = EditCreate(nullptr, &d);
  WindowAddControl(win, e);
  InputQueueClear();
  std::vector<EditKey> all = keys;
  all.push_back({13, 13, 0});
  for (const EditKey& k : all) {
    InputEvent ev{};
    ev.type = 7;
    ev.key = k.symbol;
    ev.character = k.character;
    ev.flags = k.flags;
    InputQueuePush(ev);
  }
  EditRun(e);
  // Copied out before the window and its controls are torn down; a null text counts as empty.
  const std::string result = e->text ? e->text : "";
  InputQueueClear();
  WindowClear(win, 0);
  WindowDestroy(win, 1);
  return result;
}
