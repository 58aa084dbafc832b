/*
 * Builds the control lists of three train windows as plain data that WinEncode can turn into
 * bytes. Each public function starts from a fresh WinOpaqueLayout, pushes its backdrop or shade
 * first, then adds lists, pictures, texts and buttons at fixed pixel places, and returns the
 * layout by value, so the windows share no state. Places are worked out by hand: a list's row
 * height and gap, its outer size and the pictures laid over it have to be changed together.
 * Controls meant for the same spot are told apart by their group number.
 */
#include "tools/lib/win_trains.h"

#include <string>

#include "tools/lib/win_controls.h"

namespace {

constexpr const char* kRows = "kitlist.imb";
constexpr const char* kCab = "td_steam.imb";
// The two groups cover the same right-hand area of the detail screen: the map takes x 510-1010, y
// 10-530, and the editor's texts and pictures start at x 496-502. They are alternatives, so a
// control placed there needs the group of the view it belongs to.
constexpr uint16_t kRouteGroup = 791, kEditorGroup = 792;

// The train screens' pictures let clicks through unless told otherwise.
WinControl Picture(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int frame,
                   uint16_t group = 0, uint32_t style = kWinNotAHandle | kWinPassClicks) {
  // A style passed by the caller replaces both default flags; it is not added to them.
  return WinPicture(id, layer, x, y, w, h, set, frame, group, style);
}

WinControl Text(uint16_t id, int x, int y, int w, int h, uint16_t group, const char* text = "") {
  // A label is a text edit with editable 0, on layer 3 so that it lies above the pictures on layer
  // 1. The caption travels in the trailing string, which WinEncode writes for this type.
  WinControl c = WinControlAt(id, kWinTextEdit, 3, group, x, y, w, h, "", WinTextEditPart(0, 1, 200, 0));
  c.desc.justify = 2;
  c.desc.textColour = 1;
  c.trailing = text;
  return c;
}

}  // namespace

WinLayout WinTrainDetailLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.controls.push_back(WinKitBackdrop(700, 1024, 768));
  // The cab: its three pictures, the class plates and the gauges.
  l.controls.push_back(Picture(739, -2, 0, 0, 500, 290, kCab, 0));
  // Frames 1 and 2 cover the same 500 x 290 as frame 0 but lie one layer higher.
  l.controls.push_back(Picture(740, -1, 0, 0, 500, 290, kCab, 1));
  l.controls.push_back(Picture(741, -1, 0, 0, 500, 290, kCab, 2));
  // The three plates share one rectangle and differ only in frame and group (748-750), so the
  // group is what picks the one to show.
  l.controls.push_back(Picture(751, 0, 310, 250, 120, 24, kCab, 3, 748));
  l.controls.push_back(Picture(752, 0, 310, 250, 120, 24, kCab, 4, 749));
  l.controls.push_back(Picture(753, 0, 310, 250, 120, 24, kCab, 5, 750));
  l.controls.push_back(Picture(742, 1, 30, 40, 80, 80, "tds_sand.imb", 0));
  l.controls.push_back(Picture(743, 1, 150, 40, 80, 80, "tds_oil.imb", 0));
  l.controls.push_back(Picture(744, 1, 270, 40, 80, 80, "tds_wate.imb", 0));
  // The throttle pictures carry their class's place in their own offsets.
  l.controls.push_back(Picture(745, 2, 0, 0, 500, 290, "tds_thro.imb", 0));
  l.controls.push_back(Picture(747, 2, 0, 0, 500, 290, "tds_thdi.imb", 0));
  {
    // Layer 4 puts this area above the throttle pictures, which span the whole cab on layer 2.
    WinControl c = WinControlAt(746, kWinPicture, 4, 0, 445, 7, 50, 158, "", WinPicturePart(0, 0, 0));
    c.desc.style = 0x800 | 2;  // an area without a picture: hit as a box
    c.status = "The throttle: press or drag to set the train's speed";
    l.controls.push_back(c);
  }
  // The stop list under the cab, on dark wood as the other lists are: the
  // station names are drawn light.
  l.controls.push_back(WinPanelShade(731, -2, kWinTrainStopsX, kWinTrainStopsY, kWinTrainStopsW, kWinTrainStopsH, 4));
  {
    // The order of the 23 settings is spelled out in WinGalleryLayout. Four rows of 64 with gaps
    // of 2, starting at 4, end at 4 + 256 + 6 = 266, inside the list's height of 278; the rows end
    // at x 474, left of the bar at 480.
    const uint32_t list[23] = {4, 4, 4, 470, 64, 2, 0, 2, 0, 480, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    WinControl c = WinList(730, 2, 0, kWinTrainStopsX, kWinTrainStopsY, kWinTrainStopsW, kWinTrainStopsH, list, kRows);
    c.desc.textColour = 1;
    c.status = "The train's stops: drag stations from the map to add them";
    l.controls.push_back(c);
  }
  for (int p = 0; p < 10; ++p) {
    // A pair of small pictures per row, at the row's left and right ends. The step of 66 is the
    // row height 64 plus the gap 2, and 300 + 4 is the list's y plus its first row's top, so both
    // must follow the list if it moves or its rows change. For p = 3 the ids are 33007 and 33008,
    // at y 502.
    l.controls.push_back(Picture(static_cast<uint16_t>(33001 + 2 * p), 5, 12, 300 + 4 + 66 * p, 8, 6, "tdmisc.imb", 28));
    l.controls.push_back(Picture(static_cast<uint16_t>(33002 + 2 * p), 5, 476, 300 + 4 + 66 * p, 8, 6, "tdmisc.imb", 28));
  }
  // The route view: the map and its buttons.
  {
    WinControl c = WinControlAt(703, kWinMiniMap, 2, kRouteGroup, 510, 10, 500, 520, "", WinMiniMapPart());
    c.status = "The route map: drag a station or a track cell into the stop list";
    l.controls.push_back(c);
  }
  // This one has group 0, unlike the two buttons after it. The editor's controls at the same
  // height start at x 640, so it collides with neither view.
  l.controls.push_back(WinKitButton(720, 510, 540, "Cars", "Switch between the map and the car editor", 0, 120));
  l.controls.push_back(
      WinKitButton(722, 640, 540, "Edit cars", "Edit the cars of the selected stop", kRouteGroup, 120));
  l.controls.push_back(
      WinKitButton(712, 770, 540, "Stop cars", "Edit the cars of the selected stop", kRouteGroup, 120));
  // The stop editor.
  l.controls.push_back(Text(718, 502, 12, 300, 16, kEditorGroup));
  l.controls.push_back(Text(724, 700, 12, 300, 16, 0));
  l.controls.push_back(Text(723, 502, 146, 480, 16, kEditorGroup));
  l.controls.push_back(Text(735, 502, 170, 480, 16, kEditorGroup));
  l.controls.push_back(Text(719, 502, 300, 480, 16, kEditorGroup));
  l.controls.push_back(Picture(729, 1, 496, 30, 500, 116, "stnpanel.imb", 0, kEditorGroup));
  // The explicit 0x800 stands in place of Picture's default flags. The captions are separate text
  // controls, 24 pixels to the right of each picture.
  l.controls.push_back(Picture(725, 3, 640, 540, 20, 20, "tdmisc.imb", 6, kEditorGroup, 0x800));
  l.controls.push_back(Text(727, 664, 542, 90, 16, kEditorGroup, "All stops"));
  l.controls.push_back(Picture(726, 3, 760, 540, 20, 20, "tdmisc.imb", 7, kEditorGroup, 0x800));
  l.controls.push_back(Text(728, 784, 542, 90, 16, kEditorGroup, "This stop"));
  l.controls.push_back(WinKitButton(721, 880, 540, "Map", "Back to the route map", kEditorGroup, 120));
  l.controls.push_back(WinKitButton(714, 510, 500, "Empty", "Take every car off the list", kEditorGroup, 120));
  l.controls.push_back(WinKitButton(715, 640, 500, "Done", "Keep these cars", kEditorGroup, 120));
  l.controls.push_back(WinKitButton(716, 770, 500, "Cancel", "Leave the cars as they were", kEditorGroup, 120));
  // The strip or the station's cargo at the bottom.
  l.controls.push_back(WinPanelShade(699, -2, 0, 580, 1024, 140, 0));
  // Both pictures lie on layer 1 in the band y 580-720 above the shade: this one is inset to x
  // 26-999, y 586-709, while 717 fills the band.
  l.controls.push_back(Picture(780, 1, 26, 586, 973, 123, "", 0, 0, 0x800 | 16));
  l.controls.push_back(Picture(717, 1, 0, 580, 1024, 140, "", 0, 0, 0x800 | 16));
  const struct {
    uint16_t id;
    const char* caption;
    const char* status;
  } kRow[] = {
      {772, "Stations", "The station screen"}, {774, "Companies", "The company screen"},
      {775, "Players", "The player screen"},   {776, "< Previous", "The company's previous train"},
      {777, "Next >", "The company's next train"}, {778, "Map", "Back to the map"},
  };
  // Six buttons in steps of 144 take x 12 to 732 and leave x at 876, which is the fixed place of
  // the train list button after the loop. Another row in the table would land on that button.
  int x = 12;
  for (const auto& b : kRow) {
    l.controls.push_back(WinKitButton(b.id, x, 732, b.caption, b.status, 0, 136));
    x += 144;
  }
  l.controls.push_back(WinKitButton(779, 876, 732, "Train list", "All the company's trains", 0, 136));
  return l;
}

WinLayout WinTrainListLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.controls.push_back(WinKitBackdrop(1300, 1024, 768));
  l.controls.push_back(WinPanelShade(1299, -2, 8, 40, 1010, 648, 1));
  {
    // Four rows of 156 with gaps of 2 end at 4 + 624 + 6 = 634 of the 648 pixels, and at x 984,
    // left of the bar at 990.
    const uint32_t list[23] = {4, 4, 4, 980, 156, 4, 0, 2, 0, 990, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    WinControl c = WinList(1301, 2, 0, 8, 40, 1010, 648, list, kRows);
    c.desc.textColour = 1;
    l.controls.push_back(c);
  }
  // Ids 1383-1386 take frames 2-5 in order, at x 20, 50, 80 and 110 in the strip above the list.
  for (int k = 0; k < 4; ++k)
    l.controls.push_back(Picture(static_cast<uint16_t>(1383 + k), 3, 20 + 30 * k, 8, 0, 0, "trainlst.imb", k + 2, 0, 0x800));
  // The buttons stand on a pitch of 168 from x 12; the place at 516 is left empty between the
  // three lists on the left and the two on the right.
  l.controls.push_back(WinKitButton(1372, 12, 732, "Stations", "The station list"));
  l.controls.push_back(WinKitButton(1374, 180, 732, "Companies", "The company list"));
  l.controls.push_back(WinKitButton(1375, 348, 732, "Players", "The player list"));
  l.controls.push_back(WinKitButton(1382, 684, 732, "Train", "The selected train"));
  l.controls.push_back(WinKitButton(1378, 852, 732, "Map", "Back to the map"));
  return l;
}

WinLayout WinTrainBuyLayout() {
  WinLayout l = WinOpaqueLayout(kWinTrainBuyW, kWinTrainBuyH);
  l.draggable = 0;
  l.controls.push_back(WinPanelShade(1700, -3, 0, 0, kWinTrainBuyW, kWinTrainBuyH, 3));
  {
    // Seven rows of 52 with six gaps of 2 from top 4 come to exactly 380, the list's height, so a
    // taller row or an eighth one needs a taller list. Separators are off here, unlike in the
    // other two lists.
    const uint32_t list[23] = {7, 4, 4, 218, 52, 2, 0, 2, 0, 224, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    WinControl c = WinList(1701, 2, 0, 12, 16, 248, 380, list, kRows);
    l.controls.push_back(c);
  }
  {
    // The sheet's text runs 26 + 341 pixels in; the load buttons the code
    // adds at x 616 sit right of the speed table, inside the panel.
    WinControl c = WinControlAt(1707, kWinPicture, 1, 0, 270, 16, 393, 406, "", WinPicturePart(0, 0, 0));
    // The panel ends at x 663 and y 422: 12 pixels short of the window's right edge, and just
    // above the buttons at y 430.
    c.desc.style = 0x800 | 16;
    l.controls.push_back(c);
  }
  l.controls.push_back(WinKitButton(1705, 413, 430, "Buy", "Buy the highlighted engine", 0, 120));
  l.controls.push_back(WinKitButton(1706, 543, 430, "Cancel", "Close without buying", 0, 120));
  return l;
}
