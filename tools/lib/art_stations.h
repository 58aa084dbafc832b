// The art of the station screens:
//   "sdmbkg1/3/5/6/9.imb"  the detail screen's backgrounds by scenery (grass,
//                          desert, hills, snow, woods): image 0, 1024 x 480
//                          from the window's corner;
//   "SD" + letter + name   one overlay per picture bit ("SDVSTAT1.imb", the
//                          letter "C" for the size bits of style-1
//                          buildings): image 0, placed by its own offset on
//                          the same 1024 x 480 stage, so layers meet on the
//                          background;
//   "buildbuy.imb"         the purchase window's check box: 0 unchecked,
//                          1 ticked (21 x 22);
//   "statnlst.imb"         the station list's legend: frames 2-5 its four
//                          pictures (0 and 1 blank);
//   "stnpanel.imb"         dark wood under the cargo painter: 0 the detail
//                          screen's panel (1024 x 214), 1 the list's
//                          (1010 x 648), 2 the improvement window
//                          (500 x 620), 3 the train purchase window
//                          (kWinTrainBuyW x kWinTrainBuyH), 4 the train
//                          screen's stop list (kWinTrainStopsW x
//                          kWinTrainStopsH);
//   car side views         "side08_2.imb" large (56 x 24) standing 32 below
//                          its drawing position, "side06_5.imb" small
//                          (28 x 12) standing 30 below, "side05_0.imb"
//                          compact (18 x 8) from its drawing position.
//
// Numbering of the side views: image n is vehicle-type row n (a car shows
// its cargo; a locomotive body or tender its engine), except in
// "side06_5.imb", where image n is the vehicle whose list picture is n (the
// train rows of the side panel look it up so). In "side05_0.imb"
// images 7, 11 and 33 are instead the route map's drag symbols (an own
// station, another company's, a waypoint): those rows are locomotive bodies,
// which the cargo painter never asks for.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

struct ArtCanvas;
// A side view of vehicle-type row n at a scale (1: 28 x 12), its top-left
// corner (dx, dy) from the drawing position; and the drawn canvas itself.
ImbImage ArtSideView(int row, double scale, int dx, int dy);
ArtCanvas ArtSideViewCanvas(int row, double scale);

// The sets above by name (any case); empty for any other name.
std::vector<ImbImage> ArtStationSet(const std::string& name);
// Every name ArtStationSet makes.
std::vector<std::string> ArtStationSetNames();
