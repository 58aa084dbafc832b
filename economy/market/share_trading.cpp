/*
 * Decides whether a player may trade a company's shares, sizes the trade of one click and carries
 * trades out. A trade first moves the stored price and pressure, then the holding, then the cash,
 * and only then runs the margin calls and notifies the view. The checks and PlayerShareTradeLot
 * call each other: a check given amount 0 asks for the lot, so the lot search must pass an amount
 * above 0 or the two would recurse without end.
 */
#include <cstdlib>

#include "economy/company.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "economy/player.h"
#include "platform/core/strutil.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kRuleSelling = 0;
constexpr int kRuleBuying = 1;
constexpr int kRuleShortSelling = 22;
constexpr int kRuleMarginBuying = 23;
constexpr int32_t kLot = 1000;

bool Rule(int n) { return g_GameState.option_flags[n] != 0; }

// The company at a roster position that holdings may use; null otherwise.
Company* HeldCompany(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= ActiveCompanyCount() ||
      static_cast<uint32_t>(index) >= kMaxCompaniesInPlay)
    return nullptr;
  return ActiveCompanyNth(static_cast<uint32_t>(index));
}

// Adds in 64 bits and holds the result to the int32_t range, so a huge trade cannot wrap a holding
// to the other sign.
void AddToHolding(Player* player, int32_t index, int64_t amount) {
  const int64_t h = player->holdings[index] + amount;
  player->holdings[index] = h > INT32_MAX ? INT32_MAX : h < INT32_MIN ? INT32_MIN : static_cast<int32_t>(h);
}

// Called only after holding and cash have both changed; a margin check in between would see shares
// without their payment.
void TradeDone() {
  RunMarginCalls();
  g_ViewNotify.StockTradeDone();
}

}  // namespace

int32_t PlayerShareTradeLot(Player* player, int32_t index, int buy) {
  if (!player->human || !HeldCompany(index)) return kLot;
  const int32_t holding = player->holdings[index];
  int flag;
  int64_t h;
  if (buy) {
    h = holding;
    // Margin is tried only when a plain purchase of one lot fails. On the selling side the flag
    // likewise allows a short sale only when less than a lot is held.
    flag = !PlayerCanBuyShares(player, index, 0, kLot);
  } else {
    h = std::llabs(static_cast<long long>(holding));
    flag = holding <= 999;
  }
  // The extra 1000 makes up for the loop's subtracting before it tests. A holding of 60000 starts
  // at 3000, so 2000 is tried first and then 1000.
  int32_t start = SaturateToInt(static_cast<double>(h) * 0.04 + 1000.0) / kLot * kLot;
  if (start > kLot) {
    bool passed;
    do {
      start -= kLot;
      passed = buy ? PlayerCanBuyShares(player, index, flag, start) : PlayerCanSellShares(player, index, flag, 0, start);
    } while (start > kLot && !passed);
  }
  return start >= kLot ? start : kLot;
}

bool PlayerCanBuyShares(Player* player, int32_t index, int allowMargin, int32_t amount) {
  Company* company = HeldCompany(index);
  if (!company) return false;
  const bool margin = allowMargin && g_GameState.margin_checks && Rule(kRuleMarginBuying);
  if (!g_GameState.share_buying && company->chairman != player->id) return false;
  if (amount == 0) amount = PlayerShareTradeLot(player, index, 1);
  // Buying back part or all of a short passes without a test of rules, float or cash: a holding of
  // -3000 allows 2000. Only the chairman condition above comes first.
  if (player->holdings[index] <= -static_cast<int64_t>(amount)) return true;
  if (!Rule(kRuleBuying) || CompanyPublicFloat(company) < amount) return false;
  const float cost = CompanyStockPrice(company, 0, 0) * static_cast<float>(amount);
  const double backing = player->cash + PlayerMarginValue(player);
  // Cash alone is not enough when shorts weigh on it. With cash 50000 and a margin value of
  // -30000, a cost of 25000 fails against a backing of 20000, with or without margin.
  if (player->cash >= cost && backing >= cost) return true;
  return margin && backing >= cost;
}

bool PlayerCanSellShares(Player* player, int32_t index, int allowShort, int smallRoom, int32_t amount) {
  Company* company = HeldCompany(index);
  if (!company) return false;
  const bool shortSelling = allowShort && g_GameState.share_selling && Rule(kRuleShortSelling);
  if (!Rule(kRuleSelling)) return false;
  if (amount == 0) amount = PlayerShareTradeLot(player, index, 0);
  if (player->holdings[index] >= amount) return true;
  // Past this point the sale would open or deepen a short, which a chairman may not do in the
  // company he chairs.
  if (!shortSelling || company->chairman == player->id) return false;
  // The room must exceed the amount: a room of exactly 1000 refuses a lot of 1000.
  if (amount >= CompanyShortableShares(company, smallRoom)) return false;
  const float price = CompanyStockPrice(company, 0, 0);
  if (price < 5.0f) return false;
  return player->cash + PlayerMarginValue(player) >= price * static_cast<float>(amount);
}

void PlayerBuyShares(Player* player, int32_t index, int32_t amount, int allowMargin, int force) {
  Company* company = HeldCompany(index);
  // A purchase of nothing or less would be a sale in disguise.
  if (!company || amount < 1) return;
  if (!force && !PlayerCanBuyShares(player, index, allowMargin, 0)) return;
  // Stores the new price before it is read again below, so the buyer pays the price his own
  // purchase has raised.
  CompanyStockPrice(company, amount, 1);
  const float price = CompanyStockPrice(company, 0, 0);
  AddToHolding(player, index, amount);
  const int32_t value = SaturateToInt(static_cast<float>(static_cast<float>(amount) * price));
  // The fee is added to a purchase and taken from a sale. At a rate of 0.02, shares worth 50000
  // cost 51000 to buy and bring 49000 when sold.
  const int32_t charge = SaturateToInt(value * (1.0 + g_GameState.share_fee_rate));
  PlayerAddCash(player, SaturateToInt(-static_cast<double>(charge)));
  TradeDone();
}

void PlayerSellShares(Player* player, int32_t index, int32_t amount, int allowShort) {
  Company* company = HeldCompany(index);
  // A short sale needs no holding, but a sale of nothing or less is none.
  if (!company || amount < 1) return;
  if (!allowShort && amount > player->holdings[index]) return;
  const int32_t price = SaturateToInt(CompanyStockPrice(company, SaturateToInt(-static_cast<double>(amount)), 1));
  AddToHolding(player, index, -static_cast<int64_t>(amount));
  // The product is formed in 64 bits, since shares times price can exceed 32 bits before it is
  // held to range.
  const int32_t gross = SaturateToInt(static_cast<double>(static_cast<int64_t>(amount) * price));
  PlayerAddCash(player, SaturateToInt(gross * (1.0 - g_GameState.share_fee_rate)));
  TradeDone();
}
