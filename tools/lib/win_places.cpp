#include "tools/lib/win_places.h"

#include <string>

#include "tools/lib/win_controls.h"

WinLayout WinPlaceDialogLayout() {
  WinLayout l = WinOpaqueLayout(720, 470);
  l.controls.push_back(WinPicture(3400, -3, 0, 0, 720, 470, "cityset.imb", 0));
  {
    // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
    // justify/valign, keyboard, row image on/frame, reserved, extra, shade
    // selected, separators, bar when needed, drop down, hover select.
    const uint32_t list[23] = {2, 4, 4, 262, 40, 4, 0, 2, 0, 266, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    // The bar in the dialogs' look of "tbbuillb.imb", as high as this list.
    WinControl c = WinList(3401, 2, 0, 20, 44, 270, 96, list, "", ArtBarLook::kDialogs);
    c.desc.fontNumber = 2;
    c.desc.textColour = 1;
    c.status = "The pages of the place's settings";
    l.controls.push_back(c);
  }
  l.controls.push_back(WinCodeArea(3407, -1, 309, 44, 389, 405));
  l.controls.push_back(WinImageButton(3405, 3, 40, 410, 110, 30, "eagled.imb", 3, 4, "OK", "Keep the changes"));
  l.controls.push_back(
      WinImageButton(3406, 3, 160, 410, 110, 30, "eagled.imb", 3, 4, "Cancel", "Put the place back as it was"));
  return l;
}
