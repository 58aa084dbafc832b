// The art of the construction tools' builder panels (kArtPaletteControls):
//   "bpanel.imb"  0 the panel's backdrop 460 x 168, 1/2 a choice button
//                 44 x 26 (normal, pressed), 3/4 the close button 24 x 24,
//                 5/6 a wide choice button 140 x 26, 7/8 a small one 56 x 20;
//   "bpaddtra.imb", "bppaintt.imb", "bpovervw.imb"  the titles of the track,
//                 terrain and overview panels (150 x 18), by the frames the
//                 panels show: track 2-7 era 1-3 without and with electric
//                 engines, terrain 0 fill and replace, 1 paint and hills,
//                 overview 0 and 8 (free edit);
//   "bpscrl.imb"  the lists' scroll bar in the dialogs' look (track 20 x
//                 112): as high as a list of 152;
//   "bpterrn.imb" 2-19 the hill bands and 20-37 the land kinds, 44 x 44
//                 swatches of the terrain grid;
//   "bpstatn.imb" 0-6 the station look: 0 none, 1-6 a small station in
//                 each look (100 x 60).
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

std::vector<ImbImage> ArtToolSet(const std::string& name);
std::vector<std::string> ArtToolSetNames();
