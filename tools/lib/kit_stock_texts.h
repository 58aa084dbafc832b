// The English texts of the stock market screen.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitStockTexts();
