/*
 * Lays out the company book, the company list and the year-end report, each as a flat list of
 * controls whose layer numbers decide what lies on top. Rows of buttons and tabs come from small
 * tables or loops, so position and id follow from the index. Pictures with an empty image set are
 * areas that the game fills itself.
 */
#include "tools/lib/win_company.h"

#include <string>

#include "tools/lib/win_controls.h"

WinLayout WinCompanyBookLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  const char* set = "cdmisc.imb";
  l.controls.push_back(WinPicture(1600, 0, 0, 0, 1024, 768, set, 12));
  l.controls.push_back(WinPicture(1603, 1, 150, 70, 0, 0, set, 3));
  // The tabs stick out at the book's edges; the page controls lie on top.
  // A tab's caption lets clicks through to its tab.
  for (int j = 0; j < 5; ++j) {
    // The tabs are 96 high but 92 apart, so neighbours overlap by 4 pixels: tab 0 covers 110 to
    // 206 and tab 1 starts at 202.
    l.controls.push_back(WinHelpedButton(static_cast<uint16_t>(1604 + j), 2, 827, 110 + 92 * j, 40, 96, set, 8, 9, "",
                                         "Turn to this section of the book"));
    // The caption area is 86 high and set in by a few pixels, so that captions, unlike the tabs,
    // do not overlap: the first ends at 201, the second starts at 207.
    l.controls.push_back(WinCodeArea(static_cast<uint16_t>(1609 + j), 3, 830, 115 + 92 * j, 30, 86));
  }
  l.controls.push_back(WinPicture(1601, 4, 216, 110, 262, 540, "", 0));
  l.controls.push_back(WinPicture(1602, 4, 553, 110, 262, 540, "", 0));
  l.controls.push_back(WinHotSpot(1619, 422, 155, 56, 110, "The chairman"));
  l.controls.push_back(WinHotSpot(1620, 422, 320, 56, 110, "The manager"));
  struct Row {
    uint16_t id;
    const char* caption;
    const char* status;
  };
  const Row rows[] = {
      {1676, "< Company", "The previous company"}, {1614, "<< Pages", "Turn back two pages"},
      {1615, "Pages >>", "Turn two pages on"},     {1677, "Company >", "The next company"},
      {1617, "Player", "The player's screen"},    {1618, "Stocks", "The stock market"},
      {1672, "Stations", "Your stations"},        {1673, "Trains", "Your trains"},
      {1679, "Companies", "The list of companies"}, {1678, "Map", "Back to the map"},
  };
  // Ten buttons of 96 with gaps of 3 just fit: the last starts at 22 + 9 * 99 = 913 and ends at
  // 1009 of 1024. Another one would need narrower buttons.
  int x = 22;
  for (const Row& r : rows) {
    l.controls.push_back(WinHelpedButton(r.id, 2, x, 724, 96, 28, set, 10, 11, r.caption, r.status));
    x += 99;
  }
  l.controls.push_back(WinHotSpot(1675, 62, 110, 80, 96, "The player's screen"));
  return l;
}

WinLayout WinCompanyListLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  const char* set = "cdmisc.imb";
  l.controls.push_back(WinPicture(1400, 0, 0, 0, 1024, 768, set, 12));
  for (int k = 0; k < 4; ++k)
    l.controls.push_back(
        WinPicture(static_cast<uint16_t>(1483 + k), 1, 100 + 210 * k, 24, 200, 40, "complhdr.imb", 2 + k));
  // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
  // justify/valign, keyboard, row image, reserved, extra, shade selected,
  // separators, bar when needed, drop down, hover select.
  const uint32_t list[23] = {5, 6, 6, 940, 128, 4, 0, 2, 0, 958, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  // The bar's y, word 10 of the settings, is 0, so WinList asks for a bar as high as the whole
  // list, 640. Rows end at 6 + 940 = 946, short of the bar at 958.
  l.controls.push_back(WinList(1401, 1, 0, 20, 76, 984, 640, list, "kitlist.imb"));
  struct Row {
    uint16_t id;
    const char* caption;
    const char* status;
  };
  const Row rows[] = {
      {1472, "Stations", "The list of stations"}, {1473, "Trains", "The list of trains"},
      {1474, "Companies", "This list"},           {1475, "Players", "The list of players"},
      {1482, "Open", "Open the chosen company"},  {1478, "Map", "Back to the map"},
  };
  int x = 120;
  for (const Row& r : rows) {
    l.controls.push_back(WinHelpedButton(r.id, 2, x, 728, 120, 28, set, 10, 11, r.caption, r.status));
    x += 132;
  }
  return l;
}

WinLayout WinYearEndLayout() {
  WinLayout l;
  l.w = 540;
  l.h = 640;
  const char* set = "yearend.imb";
  l.controls.push_back(WinPicture(34701, 0, 0, 0, 500, 640, set, 0));
  l.controls.push_back(WinPicture(34710, 1, 20, 14, 460, 24, set, 6));
  l.controls.push_back(WinPicture(34711, 1, 30, 0, 16, 90, set, 10));
  l.controls.push_back(WinPicture(34702, 2, 4, 40, 499, 500, "", 0));
  l.controls.push_back(WinHelpedButton(34706, 3, 200, 592, 100, 28, set, 8, 9, "Close", "Close the report"));
  const char* const tips[4] = {"Your company's year", "The year's report", "The companies ranked",
                               "The players ranked"};
  for (int k = 0; k < 4; ++k) {
    // The tabs reach from 490 to 530, past the book's right edge at 500, which is why the window
    // is 540 wide.
    l.controls.push_back(WinPicture(static_cast<uint16_t>(34730 + k), 3, 490, 48 + 92 * k, 40, 88, "", 0));
    l.controls.push_back(WinHotSpot(static_cast<uint16_t>(34740 + k), 490, 48 + 92 * k, 40, 88, tips[k]));
  }
  return l;
}
