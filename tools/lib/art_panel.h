// The pictures of the main screen's shared sets that the map and the panels
// draw: "mwlist.imb" (load boxes, run-mode icons, the cargo box's gauge
// segment), "mwmisc.imb" (the cargo box's frame, train status icons) and
// "brbase.imb" (the info panel's background). Every picture is drawn at
// level 0 with its top-left corner at the drawing position.
//
// Image numbering:
//   mwlist  0 a load box (4 x 4), 1 an empty load box, 2-5 the run-mode
//           icons of run modes 0-3, 6 one gauge segment (3 x 4: a step of
//           4 pixels across and up leaves a one-pixel gap between columns)
//   mwmisc  0 the cargo box frame: 151 x 77, the box itself from column 24
//           on (the box's corner lies 24 pixels right of the drawing
//           position), its inside from (27, 3) to (147, 73) left open for
//           the background; 1-7 the train status icons
//   brbase  0 the info panel's background, as big as the panel
#pragma once
#include <vector>

#include "tools/lib/imb_writer.h"

// The info panel's size: its background lies under every page (plain,
// followed view, report, message).
constexpr int kArtInfoPanelWidth = 300, kArtInfoPanelHeight = 214;

// The set of shared image index 10, 25, 32 or 48; empty for any other index.
std::vector<ImbImage> ArtPanelSprites(int index);
