// The English texts of the train screens and the purchase window: row and
// stop captions and status texts, the editor's headings, the option labels
// and the refusals.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitTrainTexts();
