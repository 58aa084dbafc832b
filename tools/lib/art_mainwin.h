// The main window's own sets (colour table kArtPaletteWorld):
//   mwtools.imb  toolbar buttons in toolbar order 201-215, 221: image 2k the
//                button's face, 2k + 1 pressed (40 x 40); 32 the tool
//                indicator lamp (6 x 40); 33-36 the view buttons 216-219
//                (rotate left, right, zoom in, out; 24 x 24), 37-40 pressed
//   mwcomp.imb   the compass: 20 pictures, 5 per view rotation r (5r the
//                rose, 5r + 1..4 the arrows), 24 x 24
//   mwlock.imb   the info panel lock: 0 plain, 1 locked, 2 open (20 x 20)
//   mwgauge.imb  0 the speed gauge's scale (28 x 34), 1 its needle (28 x 4)
//   mwfrmm.imb, mwfrms.imb, mwfrme.imb  the frame of a game, a free-edit
//                game and the map editor: 0 the left toolbar column (56 x 440),
//                1 the right column (56 x 300), 2 the lower panel (1024 x 260)
//                3 the status strip (1024 x 24)
//   mwlayout.imb the side panel's layout button (144 x 22, colour table
//                kArtPaletteControls): 2, 3 with the tall lists (normal,
//                pressed), 0, 1 and 4, 5 with the short
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// The names of the sets above.
std::vector<std::string> ArtMainWindowSetNames();
// The pictures of one of them; empty for any other name.
std::vector<ImbImage> ArtMainWindowSet(const std::string& name);
