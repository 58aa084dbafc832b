// The English texts of the campaign screen: its links and hints, and the
// titles and three goals of both campaigns' scenarios.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitCampaignTexts();
