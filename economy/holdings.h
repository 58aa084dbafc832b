// A player's holdings, personal cash, share trading and margin.
#pragma once
#include <cstdint>

struct Player;

void PlayerAddCash(Player* player, int32_t amount);
// The largest lot, a multiple of 1000, that a buy (or sell) click may trade
// in the company at roster position index; 0 when none.
int32_t PlayerShareTradeLot(Player* player, int32_t index, int buy);
void PlayerBuyShares(Player* player, int32_t index, int32_t amount, int allowMargin, int force);
void PlayerSellShares(Player* player, int32_t index, int32_t amount, int allowShort);
// Sells what a player must sell to meet a margin call.
void PlayerMarginCall(Player* player);
// Month-end interest on the personal cash.
void PlayerMonthlyInterest(Player* player);
// Moves the ten-year history down one year and stores this year's figures.
void PlayerShiftHistory(Player* player);
// The year-end pass over every player record, which has nothing to do.
void PlayerNoOp(Player* player);
