// Computer investors: when to found a company, and share trading shaped by
// the character's traits.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "economy/ai/ai_players.h"
#include "economy/ai/network_building.h"
#include "economy/company.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

// A computer investor's month runs in two stages: a decision about founding a company, then share
// trading for those who chair one or have settled for going without. Founding tries the network as
// a dry run first, then creates the company, gives it its first turn and hands the founder his
// shares. Trading repeatedly scores one lot of each company as a purchase and as a sale, and
// carries out the best until no score is good enough. Players and companies are looked up again by
// id after calls that may change the pools.
constexpr int kRuleBuying = 1;
constexpr int kRuleInvestorsFound = 21;
constexpr int kRuleRepeatedFounding = 27;

// In clock minutes: 336 days of 1440 minutes, and five times that.
constexpr uint32_t kOneYear = 483840;
constexpr uint32_t kFiveYears = 2419200;
constexpr double kLeastCashToFound = 80000.0;
constexpr int32_t kLot = 1000;
constexpr int32_t kFoundingTrigger = 5;

constexpr int32_t kTradeText = 2324, kBoughtText = 2321, kSoldShortText = 2322, kSoldText = 2323;
constexpr int32_t kTickerPlayerNews = 5;

// The company the player chairs when it is in play; null otherwise.
Company* ChairedCompany(const Player* p) {
  Company* c = LiveCompany(static_cast<int32_t>(p->chaired_company));
  return c && c->active ? c : nullptr;
}

// Whether the map has room for one more company in the investor's eyes.
bool WantsToFound(const Player* p) {
  int32_t y = g_GameState.date.year - g_GameState.start_date.year;
  if (y > 30) y = 30;
  if (y < 0) y = 0;
  // Room starts at two companies plus one per 30000 land cells and shrinks to half over thirty
  // years: 30000 cells give 3.0 at the start and 1.5 from year 30 on.
  const float room =
      (static_cast<float>(g_GameState.land_cells) / 30000.0f + 2.0f) * (static_cast<float>(60 - y) / 60.0f);
  // Crowding against room, eased by a high trait 0 and varied by up to a fifth either way. Three
  // companies with room for 3.0, trait 100 and a draw of 100 give exactly 1.0, which still founds.
  const float f = (static_cast<float>(ActiveCompanyCount()) / room) *
                  (static_cast<float>(200 - AiTrait(p, 0)) / 100.0f) *
                  static_cast<float>(RandomFromSeed(p->seed, 80, 120)) / 100.0f;
  // Without share buying there is nothing else to do with the money, so crowding does not hold the
  // investor back.
  if (!AiRule(kRuleBuying) || !g_GameState.share_buying) return true;
  return f <= 1.0f;
}

// Founds the company with the investor's money and takes his shares.
void Found(uint32_t playerId) {
  Player* p = GetPlayer(playerId);
  const int64_t capital = AiFoundingCapital(p->cash);
  const uint32_t companyId =
      CompanyCreate(static_cast<int32_t>(playerId), -1, nullptr, static_cast<int32_t>(capital));
  p = GetPlayer(playerId);
  if (!companyId) {
    // No room in play for another company: as if he chose not to found now.
    p->trading_without_company = 1;
    p->next_decision_minute += kOneYear;
    return;
  }
  p->trading_without_company = 0;
  ++p->companies_founded;
  EventsFire(kFoundingTrigger);
  // The new company takes its first turn at once and may not survive it in play, hence the fresh
  // lookup and the checks before its launch price is used as a divisor.
  AiCompanyThink(companyId);
  Company* c = LiveCompany(companyId);
  p = GetPlayer(playerId);
  if (!c || !c->active || !(c->launch_price > 0.0f)) return;
  const int32_t index = CompanyListIndex(c);
  if (index < 0) return;
  // Whole lots only, with 8000 of leeway that may leave the cash below zero: 92000 at a price of
  // 10 buys 10 lots for 100000 and ends at -8000. The cap on lots keeps the conversion to an
  // integer in range.
  const double lots = std::floor((p->cash + 8000.0) / c->launch_price / 1000.0);
  int64_t shares = lots > 0.0 ? static_cast<int64_t>(lots < 1e9 ? lots : 1e9) * kLot : 0;
  if (shares > c->shares_outstanding) shares = c->shares_outstanding;
  p->holdings[index] = static_cast<int32_t>(shares);
  p->cash -= static_cast<float>(shares) * c->launch_price;
}

// The score of buying 1000 shares of the company at roster position i.
float BuyScore(Player* p, Company* c, float v, bool otherChair, float s, float w) {
  const float price = CompanyStockPrice(c, kLot, 0);
  if (!(price > 0.0f)) return 0.0f;
  // Above 1 the share is worth more than it costs. The traits below stretch or shrink the distance
  // from 1, so they weaken good and bad verdicts alike.
  float r = v / price;
  if (otherChair) r = (r - 1.0f) * static_cast<float>(AiTrait(p, 3)) / 100.0f + 1.0f;
  if (price * 1000.0f > p->cash) {
    // The lot costs more than the cash at hand, so trait 1 damps the score: 1.5 with trait 100
    // becomes 1.25. Holdings of twice the net worth then bring it down to 1.125.
    r = (r - 1.0f) * static_cast<float>(AiTrait(p, 1)) / 200.0f + 1.0f;
    if (s > 1.25f) r = (r - 1.0f) / s + 1.0f;
  }
  // Spare cash presses the investor to buy: with 300000 in hand the score triples, so even a share
  // slightly above its value can be chosen.
  if (r > 0.95f) r *= w;
  return r;
}

// Mirrors BuyScore with price over value, so a score above 1 means the market pays more than the
// share is worth.
float SellScore(Player* p, Company* c, int32_t holding, float v, bool otherChair, float s) {
  if (!(v > 0.0f)) return 0.0f;
  float r = CompanyStockPrice(c, -kLot, 0) / v;
  if (otherChair) r = (r - 1.0f) * static_cast<float>(AiTrait(p, 3)) / 200.0f + 1.0f;
  // With nothing held, a sale is a short sale, and trait 2 governs the appetite for it.
  if (holding <= 0) {
    r = (r - 1.0f) * static_cast<float>(AiTrait(p, 2)) / 200.0f + 1.0f;
  } else if (r > 0.92f) {
    // Holdings that are large against net worth push towards selling: s of 1.5 gives k of 2.3,
    // which lifts a score of 1.0 to 1.13.
    float k = s > 1.1f ? (s - 1.1f) * 3.0f + 1.1f : s;
    if (k < 0.5f) k = 0.5f;
    r = (r - 0.9f) * k + 0.9f;
  }
  // Applies to the investor's own company and to those who chair none: they keep their last lot,
  // never go short, and need a higher price to sell.
  if (!otherChair) r = holding <= kLot ? 0.0f : (r - 1.0f) * 0.6f + 1.0f;
  return r;
}

// Tells of the month's net trade in the local company. The holding is read after the trades, so a
// net sale that ends below zero is reported as a short sale.
void PostTradeTicker(const Player* p, int32_t net) {
  const Company* local = LiveCompany(g_CurrentCompanyId);
  if (!local) return;
  const int32_t index = CompanyListIndex(local);
  const int32_t holding = index >= 0 ? p->holdings[index] : 0;
  char name[sizeof p->name + 1], company[sizeof local->name + 1], count[32], text[512];
  // The stored names may fill their fields without a terminator, so each copy has room for one
  // more byte.
  std::memcpy(name, p->name, sizeof p->name);
  name[sizeof p->name] = 0;
  std::memcpy(company, local->name, sizeof local->name);
  company[sizeof local->name] = 0;
  FormatNumber(count, sizeof count, 7, 20, 1, std::abs(static_cast<double>(net)));
  const int32_t verb = net > 0 ? kBoughtText : holding >= 0 ? kSoldText : kSoldShortText;
  FormatText(text, sizeof text, GetText(kTradeText), name, GetText(verb), count, company);
  g_ViewNotify.TickerPost(text, kTickerPlayerNews, 0, static_cast<int32_t>(p->id), 0);
}

}  // namespace

// Up to nine times the investor's own money is added, as long as the total stays within 1500000:
// 80000 becomes 800000 and 200000 becomes 1500000. Own money above 3000000 counts half, so 5000000
// gives 4000000. Results are whole thousands.
int64_t AiFoundingCapital(double cash) {
  if (!(cash > 0.0)) return 0;
  int64_t equity = cash < 1e15 ? static_cast<int64_t>(std::floor(cash)) : static_cast<int64_t>(1e15);
  if (equity > 3000000) equity = 3000000 + (equity - 3000000) / 2;
  equity = equity / 1000 * 1000;
  int64_t topUp = equity >= 1500000 ? 0 : std::min<int64_t>(9 * equity, 1500000 - equity);
  topUp = topUp / 1000 * 1000;
  const int64_t capital = equity + topUp;
  return capital > INT32_MAX ? INT32_MAX / 1000 * 1000 : capital;
}

// Control here means holding every outstanding share; a mere majority does not count.
bool PlayerControlsCompany(const Player* player, uint32_t companyId) {
  const Company* c = companyId ? LiveCompany(static_cast<int32_t>(companyId)) : nullptr;
  if (!player || !c) return false;
  const int32_t index = CompanyListIndex(c);
  return index >= 0 && player->holdings[index] == c->shares_outstanding;
}

// The stored minute counts from the scenario's start date, which is how AiInvestorMonthly compares
// it, and not from the zero of the clock.
int32_t PlayerScheduleDecision(Player* player) {
  int32_t days = Random(60, 450);
  player->next_decision_minute = static_cast<uint32_t>(days) * kMinutesPerDay;
  return days;
}

void AiInvestorMonthly(uint32_t id) {
  Player* p = LivePlayer(static_cast<int32_t>(id));
  if (!p || !p->active) return;
  if (AiRule(kRuleInvestorsFound) && (AiRule(kRuleRepeatedFounding) || p->companies_founded == 0) &&
      !ChairedCompany(p)) {
    const uint32_t since = g_GameState.clock - static_cast<uint32_t>(DateRecordToMinutes(g_GameState.start_date));
    if (since > p->next_decision_minute && p->cash > kLeastCashToFound) {
      const bool found = WantsToFound(p);
      p = GetPlayer(id);
      // Declining puts the next decision off by a year and opens share trading meanwhile.
      if (!found || ActiveCompanyCount() >= kMaxCompaniesInPlay) {
        p->trading_without_company = 1;
        p->next_decision_minute += kOneYear;
      } else if (!AiCanFoundNetwork()) {
        p = GetPlayer(id);
        p->trading_without_company = 1;
        p->next_decision_minute += kFiveYears;
      } else {
        Found(id);
      }
    }
  }
  p = GetPlayer(id);
  // An investor still waiting for his first decision does not trade, which leaves his cash for
  // founding.
  if (ChairedCompany(p) || p->trading_without_company) AiInvestorTrade(id);
}

void AiInvestorTrade(uint32_t id) {
  const uint32_t local = static_cast<uint32_t>(g_CurrentCompanyId);
  int32_t net = 0;
  for (int32_t trades = 0;; ++trades) {
    Player* p = GetPlayer(id);
    // Ends the month even if every further lot would still score well.
    if (trades >= kAiTradesPerMonth) {
      LogPrint("AiInvestorTrade: trade cap reached", static_cast<int32_t>(id), trades);
      break;
    }
    const float w = p->cash > 100000.0 ? static_cast<float>(p->cash / 100000.0) : 1.0f;
    const double worth = PlayerNetWorth(p);
    // Holdings against net worth; above 1 means part of them is bought with debt.
    const float s = worth != 0.0 ? static_cast<float>(PlayerHoldingsValue(p, 0) / worth) : 0.0f;
    const Company* chaired = ChairedCompany(p);
    float best = 0.0f;
    int32_t choice = -1;
    bool buy = false;
    const uint32_t count = ActiveCompanyCount();
    for (uint32_t i = 0; i < count && i < kMaxCompaniesInPlay; ++i) {
      Company* c = ActiveCompanyNth(i);
      const int32_t index = static_cast<int32_t>(i);
      const bool canBuy = PlayerCanBuyShares(p, index, 1, 0);
      const bool canSell = PlayerCanSellShares(p, index, 1, 1, 0);
      if (!canBuy && !canSell) continue;
      const bool chairsThis = chaired == c;
      const bool otherChair = chaired && !chairsThis;
      float v = c->value_without_dividends;
      // The chairman values his own company a tenth higher, which favours buying it and
      // discourages selling.
      if (chairsThis) v *= 1.1f;
      if (canBuy) {
        const float r = BuyScore(p, c, v, otherChair, s, w);
        if (r > best) {
          best = r;
          choice = index;
          buy = true;
        }
      }
      if (canSell) {
        const float r = SellScore(p, c, p->holdings[index], v, otherChair, s);
        if (r > best) {
          best = r;
          choice = index;
          buy = false;
        }
      }
    }
    // A trade must promise at least 15 percent; this is also the usual way out of the loop.
    if (choice < 0 || best < 1.15f) break;
    const bool isLocal = ActiveCompanyNth(static_cast<uint32_t>(choice))->id == local;
    if (buy)
      PlayerBuyShares(p, choice, kLot, 1, 0);
    else
      PlayerSellShares(p, choice, kLot, 1);
    // Lots bought and sold in the local company cancel out, and a net of zero posts nothing.
    if (isLocal) net += buy ? kLot : -kLot;
  }
  if (net != 0) PostTradeTicker(GetPlayer(id), net);
}
