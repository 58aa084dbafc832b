#include "tools/lib/win_places.h"

#include <string>

namespace {

WinControl Picture(uint16_t id, int layer, int x, int y, int w, int h, const char* set, int frame) {
  WinControl c = WinControlAt(id, kWinPicture, layer, 0, x, y, w, h, set, WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  c.desc.style = 0x800;
  return c;
}

WinControl Button(uint16_t id, int x, int y, const char* caption, const char* status) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  WinControl c = WinControlAt(id, kWinButton, 3, 0, x, y, 110, 30, "eagled.imb",
                              WinButtonPart(3, 4, noKeys, 4, 4, 0, 0, 0, 1, 1));
  c.desc.pressSound = 1;
  c.desc.releaseSound = 2;
  c.desc.textColour = 1;
  c.trailing = caption;
  c.status = status;
  return c;
}

}  // namespace

WinLayout WinPlaceDialogLayout() {
  WinLayout l;
  l.w = 720;
  l.h = 470;
  l.opaqueW = 720;
  l.opaqueH = 470;
  l.controls.push_back(Picture(3400, -3, 0, 0, 720, 470, "cityset.imb", 0));
  {
    // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
    // justify/valign, keyboard, row image on/frame, reserved, extra, shade
    // selected, separators, bar when needed, drop down, hover select.
    const uint32_t list[23] = {2, 4, 4, 262, 40, 4, 0, 2, 0, 266, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    WinControl c = WinControlAt(3401, kWinListBox, 2, 0, 20, 44, 270, 96, "tbbuillb.imb", WinListBoxPart(list));
    c.desc.fontNumber = 2;
    c.desc.textColour = 1;
    c.status = "The pages of the place's settings";
    l.controls.push_back(c);
  }
  {
    WinControl c = Picture(3407, -1, 309, 44, 389, 405, "", 0);
    c.desc.style = 0x800 | 16;
    l.controls.push_back(c);
  }
  l.controls.push_back(Button(3405, 40, 410, "OK", "Keep the changes"));
  l.controls.push_back(Button(3406, 160, 410, "Cancel", "Put the place back as it was"));
  return l;
}
