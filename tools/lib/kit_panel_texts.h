// The English texts of the main screen's panels: the side panel's rows, the
// info panel's delivery report and follow page, the cell descriptions and
// help of a right press.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitPanelTexts();
