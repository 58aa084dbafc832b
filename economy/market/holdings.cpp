/*
 * Values a player's fortune from cash and the share counts in holdings, and keeps a ten-year
 * record of it. The valuations walk the roster positions in play and multiply each count by a
 * live, stored or month-end price; the sums are worked out anew on each call. The yearly shift
 * stores today's figures in history slot 0, and PlayerHistoryValue finds them again by a year's
 * distance from the game date.
 */
#include "economy/market/holdings.h"

#include "economy/company.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "platform/core/strutil.h"
#include "world/state/economy_state.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

constexpr int kHistoryYears = 10;

// Caps the count at the size of the picked array below, so that a larger roster count cannot run a
// loop past its end.
uint32_t HeldPositions() {
  const uint32_t n = ActiveCompanyCount();
  return n < kMaxCompaniesInPlay ? n : kMaxCompaniesInPlay;
}

}  // namespace

void PlayerAddCash(Player* player, int32_t amount) { player->cash += amount; }

double PlayerHoldingsValue(const Player* player, int storedPrice) {
  double sum = 0.0;
  for (uint32_t i = 0; i < HeldPositions(); ++i) {
    const int32_t h = player->holdings[i];
    if (h == 0) continue;
    Company* c = ActiveCompanyNth(i);
    const float price = storedPrice ? CompanySharePriceStored(c) : CompanyStockPrice(c, 0, 0);
    sum += static_cast<float>(static_cast<float>(h) * price);
  }
  return sum;
}

double PlayerMarginValue(const Player* player) {
  double sum = 0.0;
  for (uint32_t i = 0; i < HeldPositions(); ++i) {
    const int32_t h = player->holdings[i];
    if (h == 0) continue;
    const double v = static_cast<double>(h) * CompanySharePriceStored(ActiveCompanyNth(i));
    // 1000 shares at 40 add 20000; 1000 short at 40 give v = -40000 and add -60000.
    sum += v >= 0.0 ? 0.5 * v : 1.5 * v;
  }
  return sum;
}

double PlayerNetWorth(const Player* player) { return PlayerHoldingsValue(player, 0) + player->cash; }

int32_t PlayerCountHoldings(const Player* player, int withShorts) {
  int32_t n = 0;
  for (uint32_t i = 0; i < HeldPositions(); ++i) {
    const int32_t h = player->holdings[i];
    if (h > 0 || (withShorts && h < 0)) ++n;
  }
  return n;
}

int32_t PlayerNthLargestHolding(const Player* player, int32_t n, int withShorts) {
  if (n < 1) return 0;
  bool picked[kMaxCompaniesInPlay] = {};
  int32_t result = 0;
  for (int32_t pass = 0; pass < n; ++pass) {
    int32_t best = -1999999999, pick = -1;
    for (uint32_t i = 0; i < HeldPositions(); ++i) {
      const int32_t h = player->holdings[i];
      // Shorts have negative values, so with withShorts they rank after the longs.
      if (picked[i] || !(h > 0 || (withShorts && h < 0))) continue;
      const int32_t value =
          SaturateToInt(static_cast<float>(static_cast<float>(h) * CompanyMonthEndPrice(ActiveCompanyNth(i))));
      if (value > best) {
        best = value;
        pick = static_cast<int32_t>(i);
      }
    }
    // With fewer than n holdings the later passes find nothing and the last pick stands: n = 5
    // with three holdings gives the third. With none the result is 0, the same as position 0, so
    // only PlayerCountHoldings tells the two apart.
    if (pick < 0) continue;
    picked[pick] = true;
    result = pick;
  }
  return result;
}

void PlayerMonthlyInterest(Player* player) {
  if (g_MapEditorFlag) return;
  const float rate = CompanyInterestRate(0);
  // At a rate of 0.10, cash of 12000 earns about 60 and a debt of 12000 costs about 60.
  PlayerAddCash(player, SaturateToInt(player->cash * (rate - 0.04) / 12.0));
}

double PlayerCurrentValue(const Player* player, int column) {
  switch (column) {
    case 0: return player->cash;
    case 1: return PlayerHoldingsValue(player, 0);
    case 2: return player->cash + PlayerHoldingsValue(player, 0);
    default: return 0.0;
  }
}

int32_t PlayerHistorySlot(const Player* player, int32_t year) {
  (void)player;
  // In 1900, the year 1899 gives 0 and 1890 gives 9. 1900 itself gives -1, so PlayerHistoryValue
  // answers the current year before asking for a slot.
  return g_GameState.date.year - year - 1;
}

double PlayerHistoryValue(const Player* player, int32_t year, int column) {
  if (year == g_GameState.date.year) return PlayerCurrentValue(player, column);
  const int32_t slot = PlayerHistorySlot(player, year);
  if (slot < 0 || slot >= kHistoryYears) return 0.0;
  const PlayerYear& h = player->history[slot];
  switch (column) {
    case 0: return h.cash;
    case 1: return h.holdings_value;
    case 2: return h.cash + h.holdings_value;
    default: return 0.0;
  }
}

void PlayerShiftHistory(Player* player) {
  if (g_MapEditorFlag) return;
  // Runs from the oldest entry down, so each one is copied before it is overwritten. One shift per
  // year change keeps the entries in step with PlayerHistorySlot.
  for (int i = kHistoryYears - 1; i > 0; --i) player->history[i] = player->history[i - 1];
  player->history[0].cash = player->cash;
  player->history[0].holdings_value = PlayerHoldingsValue(player, 0);
}

void PlayerNoOp(Player* player) { (void)player; }
