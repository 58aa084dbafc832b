// The English texts of chat: the end texts and the command words a player
// alone may type on the chat line (each matches anywhere in the line, in any
// case; none is part of another).
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitChatTexts();
