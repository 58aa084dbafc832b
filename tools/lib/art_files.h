// The art of the file windows, "filewin.imb": 0 the requester's panel
// (562 x 572) with a sunken well behind the list and the thumbnail, 1 the
// file menu's panel (456 x 648), 2 the settings dialog's panel (760 x 560)
// with a well behind its tab list. Slate faces in wood and gold frames, as
// the set-up screen's panels, so that the kit's light texts read on them.
#pragma once
#include <vector>

#include "tools/lib/imb_writer.h"

inline constexpr const char* kArtFileWindowsName = "filewin.imb";
inline constexpr int kArtSettingsW = 760, kArtSettingsH = 560;

std::vector<ImbImage> ArtFileWindows();
