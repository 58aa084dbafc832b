// The English names and biographies of the characters a player can take,
// one pair per row of the character table (its name and biography texts).
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitCharacterTexts();
