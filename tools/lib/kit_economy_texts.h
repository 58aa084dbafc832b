// The English texts the economy tells the player: the reports of the
// shareholders' votes, the stories of a new chairman, a merger, a stock
// split, a dismissal and a failure, the margin calls, the suspended
// dividend, the board's warnings and the refusals of an industry purchase,
// and the questions of the votes with the merger's note on track rights.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitEconomyTexts();
