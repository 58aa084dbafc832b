#include "tools/lib/win_stations.h"

#include <string>

namespace {

constexpr const char* kBack = "kitback.imb";
constexpr const char* kScroll = "kitscrl.imb";
constexpr const char* kRows = "kitlist.imb";

WinControl Base(uint16_t id, uint16_t type, int layer, int x, int y, int w, int h, const std::string& image,
                const std::string& part) {
  return WinControlAt(id, type, layer, 0, x, y, w, h, image, part);
}

WinControl Backdrop(uint16_t id, int w, int h) {
  WinControl c = Base(id, kWinPicture, -3, 0, 0, w, h, kBack, WinPicturePart(0, 1, 0));
  c.desc.style = 0x800;
  return c;
}

WinControl Button(uint16_t id, int x, int y, const char* caption, const char* status) {
  return WinKitButton(id, x, y, caption, status);
}

// A picture area drawn by the screen's code.
WinControl Area(uint16_t id, int layer, int x, int y, int w, int h) {
  WinControl c = Base(id, kWinPicture, layer, x, y, w, h, "", WinPicturePart(0, 0, 0));
  c.desc.style = 0x800 | 16;
  return c;
}

// Dark wood under the cargo painter's light texts.
WinControl Shade(uint16_t id, int layer, int x, int y, int w, int h, int frame) {
  WinControl c = Base(id, kWinPicture, layer, x, y, w, h, "stnpanel.imb", WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  c.desc.style = 0x800 | 16;
  return c;
}

}  // namespace

WinLayout WinStationDetailLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  l.opaqueW = 1024;
  l.opaqueH = 768;
  l.controls.push_back(Backdrop(600, 1024, 768));
  {
    WinControl name = Base(601, kWinTextEdit, 3, 262, 484, 500, 22, "", WinTextEditPart(1, 1, 30, 0));
    name.desc.fontNumber = 6;
    name.desc.textColour = 1;
    name.desc.imageColour = 0x1CE7;
    name.status = "The station's name: type a new one and press Enter";
    l.controls.push_back(name);
  }
  l.controls.push_back(Button(602, 20, 482, "Improve", "Buy improvements for this station"));
  // The cargo panel on dark wood, so its light texts read.
  l.controls.push_back(Shade(699, 0, 0, 512, 1024, 214, 0));
  l.controls.push_back(Area(680, 1, 0, 512, 1024, 214));
  const struct {
    uint16_t id;
    const char* caption;
    const char* status;
  } kRow[] = {
      {673, "Trains", "The train screen"},      {674, "Companies", "The company screen"},
      {675, "Players", "The player screen"},    {676, "< Previous", "The company's previous station"},
      {677, "Next >", "The company's next station"}, {678, "Map", "Back to the map"},
  };
  int x = 12;
  for (const auto& b : kRow) {
    l.controls.push_back(Button(b.id, x, 732, b.caption, b.status));
    x += 168;
  }
  l.controls.push_back(Button(679, 844, 482, "Station list", "All the company's stations"));
  return l;
}

WinLayout WinStationListLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  l.opaqueW = 1024;
  l.opaqueH = 768;
  l.controls.push_back(Backdrop(1200, 1024, 768));
  l.controls.push_back(Shade(1199, -2, 8, 40, 1010, 648, 1));
  {
    // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
    // justify/valign, keyboard, row image on/frame, reserved, extra, shade
    // selected, separators, bar when needed, drop down, hover select.
    const uint32_t list[23] = {5, 4, 4, 980, 124, 4, 0, 2, 0, 990, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    WinControl c = Base(1201, kWinListBox, 2, 8, 40, 1010, 648, kScroll, WinListBoxPart(list));
    c.trailing = kRows;
    c.desc.textColour = 1;
    l.controls.push_back(c);
  }
  for (int k = 0; k < 4; ++k) {
    WinControl c = Base(static_cast<uint16_t>(1283 + k), kWinPicture, 3, 20 + 30 * k, 8, 0, 0, "statnlst.imb",
                        WinPicturePart(static_cast<int16_t>(k + 2), 0, 0));
    c.desc.style = 0x800;
    l.controls.push_back(c);
  }
  l.controls.push_back(Button(1273, 12, 732, "Trains", "The train list"));
  l.controls.push_back(Button(1274, 180, 732, "Companies", "The company list"));
  l.controls.push_back(Button(1275, 348, 732, "Players", "The player list"));
  l.controls.push_back(Button(1282, 684, 732, "Station", "The selected station"));
  l.controls.push_back(Button(1278, 852, 732, "Map", "Back to the map"));
  return l;
}

WinLayout WinStationBuyLayout() {
  WinLayout l;
  l.w = 500;
  l.h = 620;
  l.opaqueW = 500;
  l.opaqueH = 620;
  l.draggable = 0;
  l.controls.push_back(Shade(3300, -3, 0, 0, 500, 620, 2));
  // The information texts sit 220 and 360 pixels below this area's top.
  l.controls.push_back(Area(3307, -1, 0, 50, 500, 570));
  {
    const uint32_t list[23] = {7, 4, 4, 200, 25, 2, 0, 2, 0, 206, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    WinControl c = Base(3301, kWinListBox, 2, 16, 20, 230, 198, kScroll, WinListBoxPart(list));
    c.trailing = kRows;
    l.controls.push_back(c);
  }
  {
    WinControl c = Base(3308, kWinPicture, 2, 320, 80, 96, 64, "", WinPicturePart(0, 0, 0));
    c.desc.style = 0x800;
    l.controls.push_back(c);
  }
  l.controls.push_back(Button(3305, 60, 578, "Buy", "Buy the ticked improvements"));
  l.controls.push_back(Button(3306, 280, 578, "Cancel", "Close without buying"));
  return l;
}
