#include "tools/lib/win_editor.h"

#include <string>

namespace {

constexpr const char* kButtons = "kitbutt.imb";
constexpr const char* kScroll = "kitscrl.imb";
constexpr const char* kRows = "kitlist.imb";

WinControl Base(uint16_t id, uint16_t type, int layer, int x, int y, int w, int h, const std::string& image,
                const std::string& part) {
  return WinControlAt(id, type, layer, 0, x, y, w, h, image, part);
}

WinControl Button(uint16_t id, int x, int y, const char* caption, const char* status) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  WinControl c = Base(id, kWinButton, 3, x, y, 160, 28, kButtons, WinButtonPart(2, 3, noKeys, 4, 4, 0, 0, 0, 0, 0));
  c.desc.pressSound = 1;
  c.desc.releaseSound = 2;
  c.desc.textColour = 1;
  c.trailing = caption;
  c.status = status;
  return c;
}

}  // namespace

WinLayout WinMapSettingsLayout() {
  WinLayout l;
  l.w = 740;
  l.h = 520;
  l.opaqueW = 740;
  l.opaqueH = 520;
  {
    WinControl c = Base(3500, kWinPicture, -3, 0, 0, 740, 520, "mapset.imb", WinPicturePart(0, 0, 0));
    c.desc.style = 0x800;
    l.controls.push_back(c);
  }
  {
    // 14 rows of 236 x 26, the bar only when needed, the selection shaded.
    const uint32_t list[23] = {14, 6, 6, 236, 26, 2, 0, 2, 0, 244, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    WinControl c = Base(3501, kWinListBox, 2, 24, 44, 260, 406, kScroll, WinListBoxPart(list));
    c.trailing = kRows;
    c.desc.textColour = 1;
    c.status = "The pages of the map's settings";
    l.controls.push_back(c);
  }
  {
    WinControl c = Base(3507, kWinPicture, 2, 24, 12, 692, 22, "", WinPicturePart(0, 0, 0));
    c.desc.style = 0x800 | 16;
    l.controls.push_back(c);
  }
  l.controls.push_back(Button(3505, 370, 474, "OK", "Keep the settings"));
  l.controls.push_back(Button(3506, 545, 474, "Cancel", "Undo the header's settings and close"));
  return l;
}
