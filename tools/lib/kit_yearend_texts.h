// The English texts of the year-end report.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitYearEndTexts();
