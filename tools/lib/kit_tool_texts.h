// The English texts of the construction tools' hover and status lines.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitToolTexts();
