// The English texts of the file requester, the file menu and the settings
// dialog: the map size and the start-year refusals, the menu's questions,
// captions and refusals, the campaign's save names, and the settings' tabs,
// levels, presets, autosave choices and display refusals.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitFileTexts();
