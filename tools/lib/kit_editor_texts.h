// The English texts of the map editor's place and territory dialogs.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitEditorTexts();
