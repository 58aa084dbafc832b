#include "economy/holdings.h"

void PlayerMarginCall(Player* player) { (void)player; }
