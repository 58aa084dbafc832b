// The layouts of the train screens, from the control ids their code uses:
//   "traindtl.win" - the detail screen (1024 x 768): the cab at the top left
//     (739-741 pictures, 742-744 gauges, 745/747 the throttle pictures over
//     the whole cab, 746 the throttle area the code moves per class, groups
//     748-750 per class), the stop list 730 below it on dark wood (731,
//     "stnpanel.imb" frame 4, made to the list's size) so that its light
//     station names read as the other lists' do, the route map 703 at
//     the right (group 791 with 720-722), the stop editor's texts and buttons
//     (group 792), the strip 780 and station panel 717 at the bottom, and the
//     screen buttons 772-779;
//   "trainlst.win" - the train list (1024 x 768): 1301 the list (rows of
//     980 x 150), 1372-1375, 1378, 1382 the buttons, 1383-1386 the legend;
//   "trainbuy.win" - the purchase window (kWinTrainBuyW x kWinTrainBuyH) on
//     its own dark wood ("stnpanel.imb" frame 3, made to its size): 1701 the
//     list (7 rows of 218 x 52), 1707 the engine panel, wide enough for the
//     painter's sheet, 1705 buy and 1706 cancel under it (the code adds the
//     load buttons at (616, 358) and (616, 369), right of the speed table).
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinTrainDetailName = "traindtl.win";
inline constexpr const char* kWinTrainListName = "trainlst.win";
inline constexpr const char* kWinTrainBuyName = "trainbuy.win";
inline constexpr int kWinTrainBuyW = 675, kWinTrainBuyH = 470;
// The stop list's place on the detail screen.
inline constexpr int kWinTrainStopsX = 8, kWinTrainStopsY = 300, kWinTrainStopsW = 490, kWinTrainStopsH = 278;

WinLayout WinTrainDetailLayout();
WinLayout WinTrainListLayout();
WinLayout WinTrainBuyLayout();
