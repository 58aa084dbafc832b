// The English texts of the map editor's dialogs (settings, places,
// territories): the page titles,
// the captions and hover texts of the pages, their refusals, and the names
// and value texts of the event effects.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitEditorTexts();
