// The art of the pop-ups and the newspaper (kArtPaletteControls); the
// two-slider dialog's sliders use the dialogs' "horsb_2.imb".
// "papern.imb": 4 mastheads 760 x 92.
// "paperth.imb": 4 filler columns 110 x 560 topped by a headline.
// "papertb.imb": 6 plain filler columns 110 x 560.
// "paperp.imb": pictures: 0 a locomotive 300 x 150, 1 a factory 240 x 140,
//   2 a town 120 x 120, 3 a bridge 250 x 130, 4 a portrait 110 x 140.
// "paperbk.imb": 0 the newspaper's sheet 800 x 750.
// "carbkg.imb": 0 the background of the vehicle picture, 208 x 125.
// "bpbuildi.imb": 57 building pictures 160 x 90, by the building types'
//   picture numbers.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// The sets above by name (any case); empty for any other name.
std::vector<ImbImage> ArtPopupSet(const std::string& name);
std::vector<std::string> ArtPopupSetNames();
