// The art of the file windows, "filewin.imb": 0 the requester's panel
// (562 x 572) with a sunken well behind the list and the thumbnail, 1 the
// file menu's panel (456 x 648). Slate faces in wood and gold frames, as
// the set-up screen's panels, so that the kit's light texts read on them.
#pragma once
#include <vector>

#include "tools/lib/imb_writer.h"

inline constexpr const char* kArtFileWindowsName = "filewin.imb";

std::vector<ImbImage> ArtFileWindows();
