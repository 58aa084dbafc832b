// The art of the set-up screen, "setupb.imb" (colour table
// kArtPaletteControls, so that the controls grey out): the frames
// ArtSetupFrame of win_setup.h names.
#pragma once
#include <vector>

#include "tools/lib/imb_writer.h"

std::vector<ImbImage> ArtSetupSet();
