/*
 * Answers what a player may ask for with 0 or a text number, reading the rule switches, the clock,
 * the shares and the accounts, and writing to nothing but the RefusalValues handed in. Tests run
 * in order and the first to fail picks the text, so moving one changes the reason a player is
 * shown. CompanyChairLink gates ChairmanRequestRefusal, while ChairLinkGoneRefusal walks the rule
 * and share conditions again to name a reason. The two value functions work out the numbers for a
 * text already chosen, so they must stay in step with the test that chose it.
 */
#include "economy/ownership/board_limits.h"

#include <cmath>
#include <cstdio>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "economy/votes/vote_slots.h"
#include "platform/core/textformat.h"
#include "world/state/calendar.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"

namespace {

constexpr int kRuleBankruptcy = 3, kRuleMergers = 11, kRuleChair = 18, kRuleResign = 19;
constexpr int32_t kTextHireCashShort = 293;
constexpr int32_t kTextBankruptTooSoon = 297, kTextNoBankruptcy = 3412, kTextBidTooSoon = 364;
constexpr int32_t kTextAlreadyChair = 4352, kTextNoMajority = 4353, kTextBelowTenth = 4354, kTextNowMajority = 4355;
constexpr int32_t kTextNoTarget = 387, kTextOfferTooSoon = 388, kTextOfferCashShort = 386;
constexpr int32_t kYearsBetweenBankruptcies = 5;
// A rejected offer or a failed bid blocks the next for a year.
constexpr uint32_t kPauseMinutes = kMinutesPerYear - 1;

bool RuleOn(int rule) { return g_GameState.option_flags[rule] != 0; }
int32_t Year() { return g_GameState.date.year; }

}  // namespace

int32_t CompanyBankruptcyRefusal(const Company* company) {
  if (!RuleOn(kRuleBankruptcy)) return kTextRuleOff;
  // With a last bankruptcy in 1850, the year 1854 gives 4 and is refused; 1855 gives 5 and passes.
  if (Year() - company->bankruptcy_year < kYearsBetweenBankruptcies) return kTextBankruptTooSoon;
  // A net of exactly zero counts as a loss, and the running year is left out: in 1852 the years
  // tested are 1850 and 1851.
  const bool losses = CompanyIncomeByYear(company, Year() - 2, kIncomeNet) <= 0.0 &&
                      CompanyIncomeByYear(company, Year() - 1, kIncomeNet) <= 0.0;
  // In 1852 a company founded in 1851 is refused whatever its results.
  return company->founding_year <= Year() - 2 && losses ? 0 : kTextNoBankruptcy;
}

void CompanyBankruptcyRefusalValues(const Company* company, int32_t text, RefusalValues* values) {
  RefusalValuesClear(values);
  if (!company || !values || text != kTextBankruptTooSoon) return;
  const int32_t year = company->bankruptcy_year;
  char b[24];
  std::snprintf(b, sizeof b, "%d", static_cast<int>(year));
  RefusalValueSet(values, 0, b);
  std::snprintf(b, sizeof b, "%d", static_cast<int>(year + kYearsBetweenBankruptcies));
  RefusalValueSet(values, 1, b);
}

int32_t CompanyHireManagerRefusal(const Company* company, int32_t row) {
  // The sign test comes first because an empty candidate slot holds -1, which a row of -1 would
  // match.
  if (row < 0 || (row != company->candidate_manager[0] && row != company->candidate_manager[1]))
    return kActionNotOffered;
  return CompanyBalanceItem(company, kBalanceCash) >= CompanyManagerHireCost(company, row) ? 0 : kTextHireCashShort;
}

int32_t CompanyResignRefusal(const Company* company, int32_t player) {
  // Without the lower bound, player 0 would match a company whose chairman is 0, meaning none.
  return player >= 1 && company->chairman == static_cast<uint32_t>(player) && RuleOn(kRuleResign) ? 0
                                                                                                  : kActionNotOffered;
}

bool CompanyYearEndOn() { return g_GameState.company_year_end != 0; }

int32_t CompanyChairLink(const Company* company, const Player* player) {
  if (!player || company->chairman == player->id || !CompanyYearEndOn() || !RuleOn(kRuleChair)) return 0;
  // A company with no shares out gives nobody a part of it.
  const double share = company->shares_outstanding > 0 ? PlayerShareOfCompany(company, player) : 0.0;
  // Exactly half is no majority and falls through to the request link; a free-edit game needs no
  // shares at all.
  if (GameFreeEditFlag() || share > 0.5) return kLinkTakeTheChair;
  return share >= 0.1 ? kLinkAskShareholders : 0;
}

int32_t ChairmanRequestRefusal(const Company* company, const Player* player) {
  // A majority holder is refused here too, since his link is the other one.
  if (CompanyChairLink(company, player) != kLinkAskShareholders) return kActionNotOffered;
  const uint32_t last = player->last_failed_bid;
  // Zero stands for no failed bid. A gap of kMinutesPerYear - 1 still refuses; one minute more
  // passes.
  return last != 0 && g_GameState.clock - last <= kPauseMinutes ? kTextBidTooSoon : 0;
}

int32_t ChairLinkGoneRefusal(const Company* company, const Player* player) {
  if (!player || !CompanyYearEndOn() || !RuleOn(kRuleChair)) return kTextRuleOff;
  if (company->chairman == player->id) return kTextAlreadyChair;
  const double share = company->shares_outstanding > 0 ? PlayerShareOfCompany(company, player) : 0.0;
  // A share of 0.6 gives 4355, 0.5 gives 4353 and 0.05 gives 4354.
  if (share > 0.5) return kTextNowMajority;
  return share >= 0.1 ? kTextNoMajority : kTextBelowTenth;
}

void ChairLinkRefusalValues(const Company* company, const Player* player, int32_t text, RefusalValues* values) {
  RefusalValuesClear(values);
  if (!company || !player || !values || (text != kTextNoMajority && text != kTextBelowTenth)) return;
  const double share = company->shares_outstanding > 0 ? PlayerShareOfCompany(company, player) : 0.0;
  char percent[40];
  RefusalValueSet(values, 0, FormatNumber(percent, sizeof percent, 4, sizeof percent - 1, 1, share));
}

int32_t MergerOfferRefusal(const Company* offering, const Company* target, int32_t price) {
  if (!RuleOn(kRuleMergers)) return kTextRuleOff;
  if (ActiveCompanyCount() <= 1) return kTextNoTarget;
  const uint32_t last = offering->last_merger_attempt;
  if (last != 0 && g_GameState.clock - last <= kPauseMinutes) return kTextOfferTooSoon;
  if (!target) return 0;
  if (target == offering || !CompanyInPlay(offering) || !CompanyInPlay(target)) return kActionNotOffered;
  // The offer dialog's scroll bar runs from the share price to twice it.
  const int64_t base = static_cast<int64_t>(std::trunc(CompanyStockPriceQuote(target, 0)));
  // A quote of 40.75 gives a base of 40 and admits 40 to 80, both ends included.
  if (price < base || price > 2 * base) return kActionNotOffered;
  // Widened before multiplying: 300 a share for 10,000,000 shares is 3,000,000,000, past the
  // 32-bit range. Cash equal to the total is enough.
  const double total = static_cast<double>(int64_t{price} * target->shares_outstanding);
  return CompanyBalanceItem(offering, kBalanceCash) < total ? kTextOfferCashShort : 0;
}
