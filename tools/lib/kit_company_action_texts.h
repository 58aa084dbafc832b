// English texts of the company book's finance, chairmanship, manager and
// editor dialogs.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitCompanyActionTexts();
