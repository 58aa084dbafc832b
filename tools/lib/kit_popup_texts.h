// The English texts of the information pop-ups, the building pop-up, the
// two-slider dialog and the newspaper.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitPopupTexts();
