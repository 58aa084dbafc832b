// The English texts the economy tells the player: the reports of the
// shareholders' votes, the stories of a new chairman, a merger, a stock
// split, a dismissal and a failure, the margin calls, the suspended
// dividend, the board's warnings and the refusals of an industry purchase.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitEconomyTexts();
