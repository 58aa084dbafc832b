// The English texts of the message box, the small dialogs on it, the game
// keys, the win and lose window, the high scores and the merger offer.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitDialogTexts();
