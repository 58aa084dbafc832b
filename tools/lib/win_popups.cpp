/*
 * Builds the newspaper window's layout, with a small helper for its text lines.
 */
#include "tools/lib/win_popups.h"

#include <string>

#include "tools/lib/win_controls.h"

namespace {

// A line that takes no typing and holds up to 200 characters; justify 2 sets it from the left and
// 0 centres it.
WinControl Text(uint16_t id, int x, int y, int w, int h, uint8_t justify) {
  WinControl c = WinControlAt(id, kWinTextEdit, 2, 0, x, y, w, h, "", WinTextEditPart(0, 1, 200, 0));
  c.desc.justify = justify;
  c.desc.textColour = 3;
  return c;
}

}  // namespace

WinLayout WinNewspaperLayout() {
  WinLayout l;
  l.w = 800;
  l.h = 750;
  l.controls.push_back(WinPicture(4200, 0, 0, 0, 800, 750, "paperbk.imb", 0));
  l.controls.push_back(WinPicture(4201, 1, 20, 12, 760, 92, "papern.imb", 0));
  l.controls.push_back(Text(4208, 28, 108, 240, 20, 2));
  // Centred between 280 and 520, so the text's middle is the sheet's own, 400.
  l.controls.push_back(Text(4207, 280, 108, 240, 20, 0));
  // Hot keys are written as Windows key codes: 37 Left, 39 Right, 27 Escape.
  l.controls.push_back(WinImageButton(4202, 3, 560, 106, 24, 24, "eagled.imb", 5, 6, "", "", 0, 37));
  l.controls.push_back(WinImageButton(4203, 3, 592, 106, 24, 24, "eagled.imb", 7, 8, "", "", 0, 39));
  l.controls.push_back(WinImageButton(4204, 3, 636, 103, 110, 30, "eagled.imb", 3, 4, "Close", "", 0, 27));
  // Starts at 136, just below the Close button, which ends at 133.
  l.controls.push_back(WinPicture(4206, 1, 10, 136, 780, 604, "", 0));
  return l;
}
