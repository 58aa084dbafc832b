// The English texts of the file requester and the file menu: the default
// save name, the map size and the start-year refusals, the menu's questions,
// captions and refusals, and the campaign's save names.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitFileTexts();
