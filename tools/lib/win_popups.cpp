#include "tools/lib/win_popups.h"

#include <string>

namespace {

WinControl Base(uint16_t id, uint16_t type, int layer, int x, int y, int w, int h, const std::string& image,
                const std::string& part) {
  WinControl c;
  c.desc.id = id;
  c.desc.type = type;
  c.desc.layer = static_cast<int8_t>(layer);
  c.desc.x = static_cast<int16_t>(x);
  c.desc.y = static_cast<int16_t>(y);
  c.desc.w = static_cast<int16_t>(w);
  c.desc.h = static_cast<int16_t>(h);
  c.desc.fontNumber = 2;
  c.image = image;
  c.classPart = part;
  return c;
}

WinControl Picture(uint16_t id, int layer, int x, int y, int w, int h, const char* set, int frame) {
  WinControl c = Base(id, kWinPicture, layer, x, y, w, h, set ? set : "", WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  c.desc.style = 0x800;  // not a handle to drag the window by
  return c;
}

WinControl Button(uint16_t id, int x, int y, int w, int h, int normal, int pressed, uint16_t key,
                  const char* caption) {
  const uint16_t keys[4] = {key, 0, 0, 0};
  WinControl c = Base(id, kWinButton, 3, x, y, w, h, "eagled.imb",
                      WinButtonPart(static_cast<uint16_t>(normal), static_cast<uint16_t>(pressed), keys, 4, 4, 0, 0,
                                    0, 1, 1));
  c.desc.pressSound = 1;
  c.desc.releaseSound = 2;
  c.desc.textColour = 1;
  c.trailing = caption;
  return c;
}

WinControl Text(uint16_t id, int x, int y, int w, int h, uint8_t justify) {
  WinControl c = Base(id, kWinTextEdit, 2, x, y, w, h, "", WinTextEditPart(0, 1, 200, 0));
  c.desc.justify = justify;
  c.desc.textColour = 3;
  return c;
}

}  // namespace

WinLayout WinNewspaperLayout() {
  WinLayout l;
  l.w = 800;
  l.h = 750;
  l.controls.push_back(Picture(4200, 0, 0, 0, 800, 750, "paperbk.imb", 0));
  l.controls.push_back(Picture(4201, 1, 20, 12, 760, 92, "papern.imb", 0));
  l.controls.push_back(Text(4208, 28, 108, 240, 20, 2));
  l.controls.push_back(Text(4207, 280, 108, 240, 20, 0));
  l.controls.push_back(Button(4202, 560, 106, 24, 24, 5, 6, 276, ""));
  l.controls.push_back(Button(4203, 592, 106, 24, 24, 7, 8, 275, ""));
  l.controls.push_back(Button(4204, 636, 103, 110, 30, 3, 4, 27, "Close"));
  l.controls.push_back(Picture(4206, 1, 10, 136, 780, 604, nullptr, 0));
  return l;
}
