/*
 * Builds the layouts of three full-screen windows as plain data: each function starts from an
 * opaque 1024 x 768 layout, appends its controls one by one and returns the layout by value. The
 * backdrop goes in first on layer 0, and what lies on top of it gets a higher layer. The bottom
 * buttons come from a local table with a running x that adds a constant pitch, so a row's place in
 * the table is its place on the screen. The functions share no state and can be called in any
 * order.
 */
#include "tools/lib/win_market.h"

#include <string>

#include "tools/lib/win_controls.h"

namespace {

struct Row {
  uint16_t id;
  const char* caption;
  const char* status;
};

}  // namespace

WinLayout WinStockLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  const char* set = "stockdtl.imb";
  l.controls.push_back(WinPicture(1899, 0, 0, 0, 1024, 768, set, 0));
  l.controls.push_back(WinPicture(1898, 1, 72, 40, 880, 480, set, 7));
  // The code area has the same rectangle as picture 1898 one layer below, so the two have to move
  // together.
  l.controls.push_back(WinCodeArea(1900, 2, 72, 40, 880, 480));
  l.controls.push_back(WinPicture(1901, 1, 420, 520, 184, 36, set, 3));
  l.controls.push_back(WinPicture(1902, 3, 431, 538, 80, 14, set, 5));
  l.controls.push_back(WinPicture(1903, 3, 522, 539, 80, 14, set, 6));
  // The tabs are the picture's: their buttons take a click anywhere in them.
  for (const Row& r : {Row{1904, "", "The market: every company's shares"}, Row{1905, "", "One company's figures and chart"}}) {
    // The tabs split picture 1901, which spans 420 to 604: 1904 covers 420 to 510 and 1905 covers
    // 512 to 602. A third row here would also land on 512, since the test singles out 1904 alone.
    WinControl tab = WinHelpedButton(r.id, 4, r.id == 1904 ? 420 : 512, 520, 90, 36, "", 0, 0, r.caption, r.status);
    tab.desc.style = 2;
    l.controls.push_back(tab);
  }
  l.controls.push_back(WinHotSpot(1908, 87, 40, 60, 110, "The player shown"));
  const Row rows[] = {
      {1906, "Company", "The company screen"}, {1907, "Player", "The player screen"},
      {1976, "Refresh", "Draw the prices again"}, {1978, "Map", "Back to the map"},
  };
  int x = 232;
  for (const Row& r : rows) {
    l.controls.push_back(WinHelpedButton(r.id, 2, x, 724, 120, 28, set, 1, 2, r.caption, r.status));
    x += 140;
  }
  return l;
}

WinLayout WinPlayerDetailLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  const char* set = "cdmisc.imb";
  l.controls.push_back(WinPicture(1000, 0, 0, 0, 1024, 768, set, 12));
  l.controls.push_back(WinPicture(1006, 1, 150, 70, 0, 0, set, 3));
  l.controls.push_back(WinPicture(1001, 4, 216, 110, 262, 540, "", 0));
  l.controls.push_back(WinPicture(1002, 4, 553, 110, 262, 540, "", 0));
  l.controls.push_back(WinHotSpot(1005, 225, 155, 244, 310, "The player"));
  const Row rows[] = {
      {1076, "< Player", "The previous player"},   {1077, "Player >", "The next player"},
      {1003, "Company", "The company screen"},      {1004, "Stocks", "The stock market"},
      {1072, "Stations", "Your stations"},          {1073, "Trains", "Your trains"},
      {1079, "Players", "The list of players"},     {1078, "Map", "Back to the map"},
  };
  // Eight buttons 110 wide at a pitch of 120 run from 40 to 990; a ninth would start at 1000 and
  // cross the right edge at 1024.
  int x = 40;
  for (const Row& r : rows) {
    l.controls.push_back(WinHelpedButton(r.id, 2, x, 724, 110, 28, set, 10, 11, r.caption, r.status));
    x += 120;
  }
  l.controls.push_back(WinHotSpot(1074, 62, 110, 80, 96, "The company screen"));
  return l;
}

WinLayout WinPlayerListLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.controls.push_back(WinPicture(1500, 0, 0, 0, 1024, 768, "cdmisc.imb", 12));
  for (int k = 0; k < 4; ++k)
    l.controls.push_back(
        WinPicture(static_cast<uint16_t>(1583 + k), 1, 100 + 210 * k, 24, 200, 40, "plisthdr.imb", 2 + k));
  // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
  // justify/valign, keyboard, row image, reserved, extra, shade selected,
  // separators, bar when needed, drop down, hover select.
  const uint32_t list[23] = {5, 6, 6, 940, 124, 4, 0, 2, 0, 958, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  // The rows end at 6 + 940 = 946 and the bar starts at 958, which leaves it 26 of the box's 984
  // pixels.
  l.controls.push_back(WinList(1501, 1, 0, 20, 76, 984, 640, list, "kitlist.imb"));
  const Row rows[] = {
      {1572, "Stations", "The list of stations"}, {1573, "Trains", "The list of trains"},
      {1574, "Companies", "The list of companies"}, {1582, "Open", "Open the chosen player"},
      {1578, "Map", "Back to the map"},
  };
  int x = 150;
  for (const Row& r : rows) {
    l.controls.push_back(WinHelpedButton(r.id, 2, x, 728, 120, 28, "cdmisc.imb", 10, 11, r.caption, r.status));
    x += 150;
  }
  return l;
}
