#include "tools/lib/win_mainwin.h"

#include <string>

#include "tools/lib/art_ui.h"

namespace {

constexpr uint16_t kFreeEditGroup = 295, kGameGroup = 332, kMoneyGroup = 354;

struct Builder {
  WinLayout* l;
  WinControl& Add(uint16_t id, uint16_t type, int layer, int x, int y, int w, int h, const std::string& image,
                  const std::string& part, const std::string& status = "", uint16_t group = 0) {
    WinControl c = WinControlAt(id, type, layer, group, x, y, w, h, image, part);
    c.desc.textColour = 1;
    c.status = status;
    c.help = status;
    l->controls.push_back(c);
    return l->controls.back();
  }
  WinControl& Picture(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int frame,
                      const std::string& status = "", uint16_t group = 0) {
    WinControl& c = Add(id, kWinPicture, layer, x, y, w, h, set, WinPicturePart(static_cast<int16_t>(frame), 0, 0),
                        status, group);
    c.desc.style = 0x800;  // not a handle to drag the window by
    return c;
  }
  WinControl& Button(uint16_t id, int x, int y, int w, int h, const std::string& set, int normal, int pressed,
                     bool toggles, const std::string& status, uint16_t group = 0, const std::string& caption = "") {
    const uint16_t noKeys[4] = {0, 0, 0, 0};
    WinControl& c = Add(id, kWinButton, 3, x, y, w, h, set,
                        WinButtonPart(static_cast<uint16_t>(normal), static_cast<uint16_t>(pressed), noKeys, 2, 2, 0,
                                      0, toggles ? 1 : 0, 1, 1),
                        status, group);
    c.desc.pressSound = 1;
    c.desc.releaseSound = 2;
    c.trailing = caption;
    return c;
  }
  WinControl& Text(uint16_t id, int x, int y, int w, int h, uint8_t justify, const std::string& status = "",
                   uint16_t group = 0) {
    WinControl& c = Add(id, kWinTextEdit, 3, x, y, w, h, "", WinTextEditPart(0, 1, 400, 0), status, group);
    c.desc.justify = justify;
    return c;
  }
};

// The toolbar: id, face in "mwtools.imb" (order 201-215, 221), whether it
// toggles, its group and its help. Positions are set by the frame mode; the
// game toolbar's are the layout's.
struct ToolRow {
  uint16_t id;
  int face;
  bool toggles;
  uint16_t group;
  int x, y;
  const char* help;
};
constexpr ToolRow kToolRows[] = {
    {201, 0, true, kFreeEditGroup, 16, 40, "Raise and lower the land"},
    {202, 1, true, kFreeEditGroup, 16, 85, "Paint terrain and hills"},
    {203, 2, true, kFreeEditGroup, 16, 130, "Fill and level terrain"},
    {204, 3, true, kFreeEditGroup, 16, 175, "Plant and cut trees"},
    {205, 4, true, kFreeEditGroup, 16, 220, "Paint territories"},
    {206, 5, true, 0, 16, 85, "Lay track"},
    {207, 6, true, 0, 16, 175, "Bulldoze"},
    {208, 7, true, 0, 16, 130, "Build a station"},
    {209, 8, true, kFreeEditGroup, 16, 407, "Place buildings, cities and rivers"},
    {210, 9, false, 0, 964, 131, "Undo"},
    {211, 10, false, 0, 964, 176, "Map settings"},
    {212, 11, false, 0, 16, 272, "Buy a train"},
    {213, 12, false, 0, 16, 317, "Stock market"},
    {214, 13, false, 0, 16, 362, "Settings"},
    {215, 14, false, 0, 16, 407, "File"},
    {221, 15, true, 0, 16, 220, "Overview"},
};

}  // namespace

WinLayout WinMainWindowLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.statusControl = 264;
  Builder b{&l};
  // The screen borders (drawn by the main screen around a smaller view) and
  // the map view.
  b.Picture(268, 0, 0, 0, 1024, 508, "", 0);
  b.Add(253, kWinGameView, 1, 0, 0, 1024, 508, "", "", "");
  // The frame: toolbar columns over the view, the lower panel, the status strip.
  b.Picture(333, 2, 4, 34, 56, 440, "mwfrmm.imb", 0);
  b.Picture(334, 2, 956, 120, 56, 300, "mwfrmm.imb", 1, "", kFreeEditGroup);
  b.Picture(335, 0, 0, 508, 1024, 260, "mwfrmm.imb", 2);
  b.Picture(336, 1, 0, 744, 1024, 24, "mwfrmm.imb", 3);
  // A cap over the game toolbar's column (the free-edit toolbar starts higher).
  b.Picture(331, 2, 4, 8, 56, 24, "", 0, "", kGameGroup);
  for (const ToolRow& r : kToolRows)
    b.Button(r.id, r.x, r.y, 40, 40, "mwtools.imb", 2 * r.face, 2 * r.face + 1, r.toggles, r.help, r.group);
  // The indicators beside the toolbar's rows.
  const int kIndicatorY[9] = {40, 85, 130, 175, 220, 272, 317, 362, 407};
  for (int k = 0; k < 9; ++k) {
    // Shown only while their tool is on (the tool switch sets them).
    b.Picture(static_cast<uint16_t>(286 + k), 4, 8, kIndicatorY[k], 6, 40, "mwtools.imb", 32, "",
              k == 0 || k >= 5 ? kFreeEditGroup : 0);
  }
  // View buttons and compass.
  // Row by row, left to right: the turns (216, 217), then "+" and "-"; 219
  // zooms in (closer) and 218 out, so 219 carries the "+".
  struct ViewButton {
    uint16_t id;
    int face;
    const char* help;
  };
  const ViewButton kViewButtons[4] = {
      {216, 0, "Turn the view left"}, {217, 1, "Turn the view right"}, {219, 2, "Zoom in"}, {218, 3, "Zoom out"}};
  for (int k = 0; k < 4; ++k) {
    const ViewButton& v = kViewButtons[k];
    b.Button(v.id, 900 + 28 * (k % 2), 8 + 28 * (k / 2), 24, 24, "mwtools.imb", 33 + v.face, 37 + v.face, false,
             v.help);
  }
  for (int k = 0; k < 5; ++k)
    b.Picture(static_cast<uint16_t>(280 + k), 3, 964 + (k == 0 ? 14 : k == 1 ? 14 : k == 2 ? 28 : k == 3 ? 14 : 0),
              8 + (k == 0 ? 26 : k == 1 ? 0 : k == 2 ? 26 : k == 3 ? 52 : 26), 24, 24, "mwcomp.imb", k,
              k == 0 ? "The view's direction" : "Turn the view");
  // The speed gauge and its needle (placed by the game speed).
  b.Picture(352, 3, 980, 370, 28, 34, "mwgauge.imb", 0, "Game speed: drag to change");
  // The needle is where a player takes hold of the gauge: it lets presses
  // and the pointer through to the gauge below it.
  b.Picture(353, 4, 980, 372, 28, 4, "mwgauge.imb", 1).desc.style |= 16 | 32;
  // The info panel: one page at a time, each a control group (275 plain,
  // 273 movie, 271 a followed train or station, 272 a report or message).
  b.Picture(274, 2, 12, 520, 300, 214, "brbase.imb", 0, "Click for the next message", 275);
  b.Add(251, kWinMovie, 2, 12, 520, 300, 214, "", WinMoviePart(0, 1), "Click for the next message", 273);
  b.Picture(265, 2, 12, 520, 300, 214, "", 0, "Click for the next message", 272).desc.style |= 2;  // hit as a box
  b.Picture(276, 2, 12, 520, 300, 214, "brbase.imb", 0, "", 271);
  // The view's status line names what it follows once a page shows it; a
  // right press on it or on the caption says what they are.
  b.Add(254, kWinGameView, 3, 24, 530, 276, 160, "", "", "The train or station this page follows: click to look there",
        271);
  b.Picture(270, 4, 282, 532, 16, 16, "mwlock.imb", 2, "Keep this page", 271);
  b.Text(355, 24, 694, 276, 34, 0, "The news about this train", 271);
  // The overview map.
  b.Add(269, kWinMiniMap, 2, 832, 516, 180, 180, "", WinMiniMapPart(), "The whole map: click to go there");
  // The side panel: tabs, lists (tall layout; the short ones start hidden)
  // and its two buttons.
  const char* const kTabs[4] = {"Stations", "Trains", "Companies", "Players"};
  for (int k = 0; k < 4; ++k)
    b.Button(static_cast<uint16_t>(257 + k), 528 + 74 * k, 516, 72, 22, "kitbutt.imb", 4, 5, false, kTabs[k], 0,
             kTabs[k]);
  // Rows of 54 pixels: three in the short lists, seven in the tall ones,
  // which rise over the map's right side. No list takes the cursor keys:
  // on this screen they scroll the map.
  const uint32_t shortList[23] = {3, 4, 4, 272, 54, 2, 0, 2, 0, 280, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  const uint32_t tallList[23] = {7, 4, 4, 272, 54, 2, 0, 2, 0, 280, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  // A station row holds the compact cargo picture: a section 275 wide with
  // the two tallies right of it, the labels 70 down. Its lists reach further
  // left into the free space beside the info panel: two rows short, four tall.
  const uint32_t shortStations[23] = {2, 4, 4, 380, 80, 2, 0, 2, 0, 388, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  const uint32_t tallStations[23] = {4, 4, 4, 380, 80, 2, 0, 2, 0, 388, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  constexpr int kStationListX = 420, kStationListW = 404;
  const uint16_t kTall[4] = {313, 317, 321, 325}, kShort[4] = {339, 343, 347, 351};
  const uint16_t kTabGroup[4] = {297, 301, 305, 309};
  // The tall lists' frame reaches as far left as the station list.
  b.Picture(337, 1, kStationListX - 8, 104, 832 - (kStationListX - 8), 404, "mwfrmm.imb", 2);
  // Behind the lists, so that the rows take the clicks.
  b.Picture(338, 1, kStationListX - 4, 108, 828 - (kStationListX - 4), 396, "", 0);
  b.Picture(330, 1, 524, 538, 304, 176, "", 0);
  for (int k = 0; k < 4; ++k) {
    // Each list's bar as high as the list.
    const bool stations = k == 0;
    const int x = stations ? kStationListX : 528, w = stations ? kStationListW : 296;
    b.Add(kTall[k], kWinListBox, 2, x, 112, w, 392, ArtScrollBarSetName(392),
          WinListBoxPart(stations ? tallStations : tallList), kTabs[k], kTabGroup[k])
        .trailing = "kitlist.imb";
    b.Add(kShort[k], kWinListBox, 2, x, 540, w, 172, ArtScrollBarSetName(172),
          WinListBoxPart(stations ? shortStations : shortList), kTabs[k], kTabGroup[k])
        .trailing = "kitlist.imb";
  }
  b.Button(220, 528, 716, 144, 22, "kitbutt.imb", 2, 3, false, "The whole list", 0, "List");
  b.Button(222, 680, 716, 144, 22, "mwlayout.imb", 4, 5, false, "Short or tall lists", 0, "Layout");
  // The status bar: the status text, the date and the money.
  b.Text(264, 12, 746, 600, 20, 2);
  b.Text(266, 620, 746, 180, 20, 0, "The date");
  b.Text(267, 810, 746, 200, 20, 1, "Cash: click for the player's own", kMoneyGroup);
  // Edge scrolling: the pointer resting on the screen's outermost pixels
  // scrolls the map view that way (directions clockwise from up, with the
  // scroll cursors 1-8). Three pixels deep, so that an 800 x 600 display,
  // whose pointer reaches the screen's columns and rows up to 1022 and 766,
  // scrolls right and down too; the corners, 12 pixels square, go both ways.
  constexpr int kEdge = 3, kCorner = 12, kW = 1024, kH = 768;
  struct EdgeSpot {
    int x, y, w, h;
  };
  const EdgeSpot kEdges[8] = {
      {kCorner, 0, kW - 2 * kCorner, kEdge},          {kW - kCorner, 0, kCorner, kCorner},
      {kW - kEdge, kCorner, kEdge, kH - 2 * kCorner}, {kW - kCorner, kH - kCorner, kCorner, kCorner},
      {kCorner, kH - kEdge, kW - 2 * kCorner, kEdge}, {0, kH - kCorner, kCorner, kCorner},
      {0, kCorner, kEdge, kH - 2 * kCorner},          {0, 0, kCorner, kCorner},
  };
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  for (uint16_t d = 0; d < 8; ++d) {
    const EdgeSpot& e = kEdges[d];
    b.Add(static_cast<uint16_t>(kEdgeScrollFirst + d), kWinHotSpot, 5, e.x, e.y, e.w, e.h, "",
          WinHotSpotPart(static_cast<uint16_t>(d + 1), 200, 100, 253, 0, 1, d, noKeys));
  }
  return l;
}
