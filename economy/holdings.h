// A player's holdings, share trading and margin.
#pragma once

struct Player;

// Sells what a player must sell to meet a margin call.
void PlayerMarginCall(Player* player);
