// The tutorial's saved game, "games/<kTutorialGameName>.gm2" (the name the
// campaign screen opens): a 300 x 300 map early in 1870 with the player and
// one computer rival, the two landmarks the tutorial hints look for
// (building records 138 and 139 at cells (228, 204) and (229, 209)), and the
// lessons as request events, which the main screen shows once when the game
// is first loaded.
#pragma once
#include <string>

#include "tools/lib/kit_map.h"

std::string KitTutorialGamePath();
KitMapDesc KitTutorialMapDesc();
bool KitTutorialGameBytes(std::string* bytes, std::string* error);
