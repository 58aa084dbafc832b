/*
 * Builds the layouts of two full-screen station windows and a smaller purchase window. Each
 * function puts a backdrop or shade down first, then adds the fields, lists and buttons and, where
 * the program paints for itself, a code area. The buttons along y 732 follow one grid of 168
 * pixels, so a button found on both full screens keeps its place. The windows share nothing but
 * the name of the lists' row image set.
 */
#include "tools/lib/win_stations.h"

#include <string>

#include "tools/lib/win_controls.h"

namespace {

constexpr const char* kRows = "kitlist.imb";

}  // namespace

WinLayout WinStationDetailLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.controls.push_back(WinKitBackdrop(600, 1024, 768));
  {
    // The field takes typing, up to 30 characters. It shares with Improve and Station list the
    // narrow band between the picture stage, which ends at 480, and the cargo panel, which starts
    // at 512: 484 + 22 = 506.
    WinControl name = WinControlAt(601, kWinTextEdit, 3, 0, 262, 484, 500, 22, "", WinTextEditPart(1, 1, 30, 0));
    name.desc.fontNumber = 6;
    name.desc.textColour = 1;
    name.desc.imageColour = 0x1CE7;
    name.status = "The station's name: type a new one and press Enter";
    l.controls.push_back(name);
  }
  l.controls.push_back(WinKitButton(602, 20, 482, "Improve", "Buy improvements for this station"));
  // The cargo panel on dark wood, so its light texts read.
  l.controls.push_back(WinPanelShade(699, 0, 0, 512, 1024, 214, 0));
  // Same rectangle as the shade 699, so move both together; it ends at 726, clear of the buttons
  // at 732.
  l.controls.push_back(WinCodeArea(680, 1, 0, 512, 1024, 214));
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
    l.controls.push_back(WinKitButton(b.id, x, 732, b.caption, b.status));
    x += 168;
  }
  l.controls.push_back(WinKitButton(679, 844, 482, "Station list", "All the company's stations"));
  return l;
}

WinLayout WinStationListLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.controls.push_back(WinKitBackdrop(1200, 1024, 768));
  l.controls.push_back(WinPanelShade(1199, -2, 8, 40, 1010, 648, 1));
  {
    // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
    // justify/valign, keyboard, row image on/frame, reserved, extra, shade
    // selected, separators, bar when needed, drop down, hover select.
    const uint32_t list[23] = {5, 4, 4, 980, 124, 4, 0, 2, 0, 990, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    // Five rows of 124 with four gaps of 4 end at 4 + 620 + 16 = 640, inside the height of 648; a
    // sixth would not fit.
    WinControl c = WinList(1201, 2, 0, 8, 40, 1010, 648, list, kRows);
    c.desc.textColour = 1;
    l.controls.push_back(c);
  }
  for (int k = 0; k < 4; ++k)
    l.controls.push_back(WinPicture(static_cast<uint16_t>(1283 + k), 3, 20 + 30 * k, 8, 0, 0, "statnlst.imb", k + 2));
  l.controls.push_back(WinKitButton(1273, 12, 732, "Trains", "The train list"));
  l.controls.push_back(WinKitButton(1274, 180, 732, "Companies", "The company list"));
  l.controls.push_back(WinKitButton(1275, 348, 732, "Players", "The player list"));
  // The grid place at 516 stays empty here; on the detail screen it holds the previous-station
  // button.
  l.controls.push_back(WinKitButton(1282, 684, 732, "Station", "The selected station"));
  l.controls.push_back(WinKitButton(1278, 852, 732, "Map", "Back to the map"));
  return l;
}

WinLayout WinStationBuyLayout() {
  WinLayout l = WinOpaqueLayout(500, 620);
  l.draggable = 0;
  l.controls.push_back(WinPanelShade(3300, -3, 0, 0, 500, 620, 2));
  // The information texts sit 220 and 360 pixels below this area's top.
  l.controls.push_back(WinCodeArea(3307, -1, 0, 50, 500, 570));
  {
    // Seven rows of 25 with six gaps of 2 end at 4 + 175 + 12 = 191, inside the height of 198.
    // Check this sum when the row count or height changes.
    const uint32_t list[23] = {7, 4, 4, 200, 25, 2, 0, 2, 0, 206, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    WinControl c = WinList(3301, 2, 0, 16, 20, 230, 198, list, kRows);
    l.controls.push_back(c);
  }
  l.controls.push_back(WinPicture(3308, 2, 320, 80, 96, 64, "", 0));
  l.controls.push_back(WinKitButton(3305, 60, 578, "Buy", "Buy the ticked improvements"));
  l.controls.push_back(WinKitButton(3306, 280, 578, "Cancel", "Close without buying"));
  return l;
}
