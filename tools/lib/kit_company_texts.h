// The English texts of the company book and the company list.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitCompanyTexts();
