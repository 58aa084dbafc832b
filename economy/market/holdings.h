// A player's holdings, personal cash, share trading and margin. Holdings are
// indexed by the company's position in the companies-in-play roster; only
// the positions below ActiveCompanyCount mean anything.
#pragma once
#include <cstdint>

struct Player;

void PlayerAddCash(Player* player, int32_t amount);
// Holdings at the stored price (storedPrice set) or the live price; shorts
// count negative.
double PlayerHoldingsValue(const Player* player, int storedPrice);
// What the holdings lend against: longs at half their stored value, shorts as
// a debt of one and a half times theirs.
double PlayerMarginValue(const Player* player);
// Holdings at the live price plus cash.
double PlayerNetWorth(const Player* player);
// Companies held long, and short ones too with withShorts.
int32_t PlayerCountHoldings(const Player* player, int withShorts);
// Roster index of the n-th largest holding by month-end value (longs, and
// shorts after them with withShorts); 0 when n is below 1.
int32_t PlayerNthLargestHolding(const Player* player, int32_t n, int withShorts);

// The lot one trade click moves in the company at roster position index: a
// multiple of 1000 up to 4 percent of the holding that passes the buy (or
// sell) check, 1000 when none does.
int32_t PlayerShareTradeLot(Player* player, int32_t index, int buy);
// amount 0 stands for the standard lot. allowMargin lets the player borrow
// against the holdings where the game allows margin buying.
bool PlayerCanBuyShares(Player* player, int32_t index, int allowMargin, int32_t amount);
// allowShort lets the sale go below 0 where the game allows short selling;
// smallRoom leaves room for short sales of a quarter of the float, not half.
bool PlayerCanSellShares(Player* player, int32_t index, int allowShort, int smallRoom, int32_t amount);
// A purchase; unless forced it needs the buy check of the standard lot.
void PlayerBuyShares(Player* player, int32_t index, int32_t amount, int allowMargin, int force);
// A sale; without allowShort only of shares held.
void PlayerSellShares(Player* player, int32_t index, int32_t amount, int allowShort);
// The margin check of one player: a human short of margin is warned and given
// to the end of next month, a computer player (or a human past the deadline)
// is sold out; shorts that outgrow the room for them are covered.
void PlayerMarginCall(Player* player);
// Month-end interest on the personal cash (charged as well on debt).
void PlayerMonthlyInterest(Player* player);

// Column 0 cash, 1 holdings at the live price, 2 both; 0 for any other.
double PlayerCurrentValue(const Player* player, int column);
// History entry of a past year: 0 is the year just closed.
int32_t PlayerHistorySlot(const Player* player, int32_t year);
// The current year from today's figures, earlier years from the history; 0
// for a year outside the ten kept.
double PlayerHistoryValue(const Player* player, int32_t year, int column);
// Moves the ten-year history down one year and stores this year's figures.
void PlayerShiftHistory(Player* player);
// The year-end pass over every player record, which has nothing to do.
void PlayerNoOp(Player* player);
