// The English texts of the station screens and the improvement window: the
// improvement and picture names (1043 + bit), the descriptions (1076 + row),
// the cargo painter's headings and the refusals.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitStationTexts();
