// The English texts of the company founding and renaming dialog.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitFoundingTexts();
