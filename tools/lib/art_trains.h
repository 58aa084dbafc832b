// The art of the train screens:
//   "td_steam/td_diese/td_elect.imb"  the cab of each engine class: 0 the cab
//        (500 x 290), 1 and 2 its window and brass, 3-5 the class plates;
//   "tds_/tdd_/tde_" + "sand", "oil", "wate"  the gauges: 8 dial frames,
//        empty to full (80 x 80);
//   "tds_/tdd_/tde_" + "thro", "thdi"  the throttle lever and its indicator:
//        11 frames from 0 to full, each drawn at its class's throttle area
//        (the pictures stand at the cab's corner);
//   "trndbut.imb"  buttons: 10/11 a row button (60 x 25), 12/13 later year,
//        14/15 earlier year (17 x 17);
//   "trainlst.imb"  2-5 the list's legend, 6 the row's plate (70 x 36);
//   "tdmisc.imb"  the route map's train symbols, with 2/3 the current and
//        other stop, 5 the stop row's marker (its rule under the cars, and
//        16 below that a paper tag, 98 x 17, under the stop mark and its
//        caption), 6-8 option A, 25-28 option B and 28 also the drop
//        indicator;
//   "side15_1.imb", "side10_7.imb", "side11_8.imb"  side views numbered by
//        vehicle-type row, standing 48, 30 and 39 pixels below their drawing
//        position (the strip, the editor and the purchase list);
//   "trainbuy.imb" 25-28 the load up and down buttons (17 x 9).
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// The sets above by name (any case); empty for any other name.
std::vector<ImbImage> ArtTrainSet(const std::string& name);
// The names ArtTrainSet makes that are not shared image sets.
std::vector<std::string> ArtTrainSetNames();
// The load buttons of the purchase window, frames 25-28 of its set.
std::vector<ImbImage> ArtTrainBuyLoadButtons();
