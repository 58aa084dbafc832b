/*
 * Works out what a player may put into a new company, checks the founding limits, and carries out
 * the founding and renaming commands. Available money sets the investment range, and the
 * investment with the player's skill factor sets the range of outside capital. The refusal checks
 * rebuild those ranges from the player's present state, so they depend on cash, margin and game
 * rules at the time of the call. The founding command runs the checks before it changes anything,
 * then creates the company and settles the founder's shares and cash.
 */
#include "economy/company_founding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/finance/finance_limits.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "sim/commands/command_record.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"

namespace {
constexpr int32_t kFoundingTrigger = 5;
// At exactly this much money the investment slider takes its largest step: 10,000,000 up to
// 100,000,000 in 10 positions.
constexpr double kAvailableMoneyCap = 100000000.0;
}  // namespace

int32_t FoundingAvailableMoney(const Player* player) {
  double money = player->cash;
  const double margin = PlayerMarginValue(player);
  // A positive margin value adds nothing. Cash of 500,000 with a margin of -120,000.5 leaves
  // 379,999 after truncation.
  if (margin < 0) money += margin;
  money = std::trunc(money);
  if (money > kAvailableMoneyCap) money = kAvailableMoneyCap;
  return SaturateToInt(money);
}

FoundingInvestmentRange FoundingInvestmentRangeFor(int32_t money) {
  FoundingInvestmentRange r{};
  // The step grows with the money. For 1,234,567 it is 100,000, so the maximum is rounded down to
  // 1,200,000, the minimum is 100,000 and there are 12 positions.
  r.step = money <= 999999 ? 10000 : money <= 9999999 ? 100000 : money <= 99999999 ? 1000000 : 10000000;
  r.maximum = money / r.step * r.step;
  // The step exceeds the fixed minimum only from 10,000,000 of money upward; there the smallest
  // investment is one whole step.
  r.minimum = r.step > kFoundingMinimumMoney ? r.step : kFoundingMinimumMoney;
  r.positions = (r.maximum - r.minimum) / r.step + 1;
  // Below the minimum the count goes negative: 40,000 gives a step of 10,000 and -5 positions,
  // raised to 1 here.
  if (r.positions < 1) r.positions = 1;
  return r;
}

// Example: an investment of 300,000 with a skill factor of 1.5 gives a limit of 450,000 and a step
// of 10,000. The minimum is the smaller of 200,000 and 225,000, so the slider runs from 200,000 to
// 450,000 in 26 positions.
FoundingCapitalRange FoundingCapitalRangeFor(int32_t investment, float skillFactor) {
  const double product = static_cast<double>(investment) * skillFactor;
  // The product is capped while still a double, so a huge value never reaches the integer
  // conversion.
  int64_t limit = product >= 1e9 ? 1000000000 : static_cast<int64_t>(product);
  // Lets investment and outside capital together reach 200,000 even at low skill: 100,000 at a
  // factor of 0.5 gives 50,000, raised here to 100,000.
  if (limit < 200000 - static_cast<int64_t>(investment)) limit = 200000 - static_cast<int64_t>(investment);
  if (limit < 50000) limit = 50000;
  if (limit > 4000000) limit = 4000000;
  FoundingCapitalRange r{};
  r.step = limit <= 99999 ? 1000 : limit <= 999999 ? 10000 : 100000;
  // Aims for 500,000 in total, but never asks for more than half the limit. An investment of
  // 500,000 or more needs no outside capital, hence the floor at 0 below.
  int64_t minimum = std::min<int64_t>(500000 - static_cast<int64_t>(investment), limit / 2);
  if (minimum < 0) minimum = 0;
  // Rounds up to a whole step, so that the minimum lies on a slider position.
  minimum = (minimum + r.step - 1) / r.step * r.step;
  r.minimum = static_cast<int32_t>(minimum);
  r.maximum = static_cast<int32_t>(std::max<int64_t>(limit / r.step * r.step, minimum + r.step));
  r.positions = (r.maximum - r.minimum) / r.step + 1;
  if (r.positions < 3) r.positions = 3;
  return r;
}

namespace {
bool PlayersMayFound() { return g_GameState.option_flags[kRulePlayersFound] != 0; }
bool OneFoundingEach() { return g_GameState.option_flags[kRuleRepeatedFounding] == 0; }
}  // namespace

int32_t FoundingOfferRefusal(const Player* player) {
  if (!PlayersMayFound() || (OneFoundingEach() && player->companies_founded > 0)) return kActionNotOffered;
  return 0;
}

int32_t FoundingChairRefusal(const Player* player) {
  return player->chaired_company != 0 && g_GameState.option_flags[kRuleSecondChair] == 0 ? kTextFoundSecondChair
                                                                                          : 0;
}

int32_t FoundingRosterRefusal() { return ActiveCompanyCount() >= kMaxCompaniesInPlay ? kTextFoundRosterFull : 0; }

int32_t FoundingIntervalRefusal(const Player* player) {
  if (g_MapEditorFlag) return 0;
  // Widened to 64 bits before the subtraction. A gap of exactly the interval is already enough.
  const int64_t since = static_cast<int64_t>(g_GameState.clock) - player->last_founding_minute;
  return since < kFoundingIntervalMinutes ? kTextFoundTooSoon : 0;
}

int32_t FoundingMoneyRefusal(const Player* player) {
  if (FoundingAvailableMoney(player) >= kFoundingMinimumMoney) return 0;
  return g_GameState.margin_checks ? kTextFoundNoMoneyMargin : kTextFoundNoMoney;
}

int32_t FoundingInvestmentRefusal(const Player* player, int64_t investment) {
  const FoundingInvestmentRange r = FoundingInvestmentRangeFor(FoundingAvailableMoney(player));
  // Only the bounds are tested, not the slider's minimum or step.
  return investment > 0 && investment <= r.maximum ? 0 : kActionNotOffered;
}

int32_t FoundingOutsideCapitalRefusal(const Player* player, int64_t investment, int64_t outside) {
  // Must come before the cast below, which would otherwise change an investment too large for 32
  // bits.
  if (investment < 0 || investment > INT32_MAX) return kActionNotOffered;
  const FoundingCapitalRange r = FoundingCapitalRangeFor(static_cast<int32_t>(investment), PlayerSkillFactor(player));
  return outside >= r.minimum && outside <= r.maximum && outside <= kFoundingOutsideCapitalMax ? 0 : kActionNotOffered;
}

int32_t FoundCompanyRefusal(const Player* player, int64_t investment, int64_t outside) {
  // The first non-zero result ends the chain, so a player who fails several limits gets the text
  // of the earliest one.
  if (int32_t t = FoundingOfferRefusal(player)) return t;
  if (int32_t t = FoundingChairRefusal(player)) return t;
  if (int32_t t = FoundingRosterRefusal()) return t;
  if (int32_t t = FoundingIntervalRefusal(player)) return t;
  if (int32_t t = FoundingMoneyRefusal(player)) return t;
  if (investment >= 0) {
    if (int32_t t = FoundingInvestmentRefusal(player, investment)) return t;
    if (int32_t t = FoundingOutsideCapitalRefusal(player, investment, outside)) return t;
  }
  return 0;
}

namespace {
bool Blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }
// ASCII letters alone, so that every peer folds a name alike whatever its locale.
char Folded(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }
// The name without the blanks at either end: [*begin, *end).
void Trimmed(const char* name, size_t size, const char** begin, const char** end) {
  const char* b = name;
  // The length is bounded because a stored name may fill its whole field without a closing zero.
  const char* e = name + strnlen(name, size);
  while (b < e && Blank(*b)) ++b;
  while (e > b && Blank(e[-1])) --e;
  *begin = b;
  *end = e;
}
bool SameName(const char* a, const char* b, size_t size) {
  const char *a0, *a1, *b0, *b1;
  Trimmed(a, size, &a0, &a1);
  Trimmed(b, size, &b0, &b1);
  // With equal trimmed lengths the loop need only watch the end of one name. " Big Four " and "big
  // four" compare as the same.
  if (a1 - a0 != b1 - b0) return false;
  for (; a0 < a1; ++a0, ++b0)
    if (Folded(*a0) != Folded(*b0)) return false;
  return true;
}
}  // namespace

const Company* CompanyNamedLike(const char* name, const Company* renamed) {
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    const Company* c = ActiveCompanyNth(i);
    // Skipping the renamed company lets it keep its own name or change only the letter case.
    if (c && c != renamed && c->active && SameName(c->name, name, sizeof c->name)) return c;
  }
  return nullptr;
}

int32_t CompanyNameRefusal(const char* name, const Company* renamed) {
  const char *begin, *end;
  Trimmed(name, sizeof(Company::name), &begin, &end);
  if (begin == end) return kTextCompanyNameBlank;
  return CompanyNamedLike(name, renamed) ? kTextCompanyNameTaken : 0;
}

void FoundingRefusalValues(int32_t text, const char* name, const Company* renamed, RefusalValues* values) {
  // Cleared first, so a text that takes no value does not show one left from an earlier refusal.
  RefusalValuesClear(values);
  if (!values) return;
  char b[sizeof values->value[0]];
  if (text == kTextFoundRosterFull) {
    std::snprintf(b, sizeof b, "%u", static_cast<unsigned>(kMaxCompaniesInPlay));
    RefusalValueSet(values, 0, b);
  } else if (text == kTextFoundNoMoney || text == kTextFoundNoMoneyMargin) {
    RefusalValueSet(values, 0, FormatMoney(b, sizeof b, 2, static_cast<int>(sizeof b) - 1, kFoundingMinimumMoney));
  } else if (text == kTextCompanyNameTaken && name) {
    if (const Company* other = CompanyNamedLike(name, renamed)) {
      // The record's name need not end in a zero.
      CopyBounded(b, other->name, std::min(sizeof b, sizeof other->name + 1) - 1);
      RefusalValueSet(values, 0, b);
    }
  }
}

// On a rename the company itself is passed as the exception, so keeping its present slot does not
// count as a clash.
bool LogoSlotTaken(int32_t slot, const Company* except) {
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    const Company* c = ActiveCompanyNth(i);
    if (c && c != except && c->active && c->logo_slot == slot) return true;
  }
  return false;
}

void ExecFoundCompany(const CmdFoundCompany* command) {
  Player* player = LivePlayer(command->player);
  if (!player) return;
  const int64_t investment = command->investment[1];
  // The command carries the total in entry 0 and the founder's own part in entry 1. A total of
  // 500,000 with 300,000 of his own leaves 200,000 of outside capital.
  const int64_t outside = static_cast<int64_t>(command->investment[0]) - investment;
  if (FoundCompanyRefusal(player, investment, outside) != 0) return;

  // A founder who holds a chair gets this far only under the second-chair rule; the old chair is
  // emptied before the new company is created.
  if (Company* chaired = LiveCompany(static_cast<int32_t>(player->chaired_company))) CompanySetChairman(chaired, 0);
  ++player->companies_founded;

  // A slot outside the picker's range or in use is drawn afresh, as for a
  // computer company, so every peer shows one logo per company.
  int32_t logo = command->logo;
  if (logo >= kLogoSlots || LogoSlotTaken(logo, nullptr)) logo = -1;
  // The typed name is copied, not formatted: it is the player's own text.
  const uint32_t id = CompanyCreate(player->id, logo, "", static_cast<int32_t>(command->investment[0]));
  Company* company = GetCompany(id);
  if (!company) return;
  CopyBounded(company->name, command->name, sizeof company->name - 1);
  company->name[sizeof company->name - 1] = '\0';
  // The default-name counter moves here, on every peer, not in one peer's dialog.
  ++g_GameState.founding_counter;
  // CompanyInit's chair may have moved the player record; find it again.
  player = LivePlayer(command->player);

  const float price = company->share_price;
  int64_t shares = price > 0 ? static_cast<int64_t>(static_cast<float>(investment) / price) : 0;
  // Rounds to the nearest thousand shares: 300,000 at a price of 7 buys 42,857, which becomes
  // 43,000.
  shares = (shares + 500) / 1000 * 1000;
  if (shares < 0) shares = 0;
  if (shares > company->shares_outstanding) shares = company->shares_outstanding;
  // Charged on the rounded count, so the cost can differ from the investment either way: 43,000
  // shares at 7 cost 301,000.
  const double cost = std::trunc(static_cast<double>(price) * static_cast<double>(shares));
  const int32_t index = CompanyListIndex(company);
  // The holdings are indexed by the company's place in the list, not by its id, and the player
  // found again may be null.
  if (player && index >= 0) {
    player->holdings[index] = static_cast<int32_t>(shares);
    player->cash -= cost;
  }
  g_ViewNotify.SidePanelFillCompanies();
  // Fired last, so that events see the company with its name, shares and the founder's payment in
  // place.
  EventsFire(kFoundingTrigger);
}

void ExecRenameCompany(const CmdRenameCompany* command) {
  Company* company = LiveCompany(command->company);
  // No picker offers a slot past the last: such a command is malformed.
  if (!company || command->logo >= kLogoSlots) return;
  // Another company's slot (taken while the box was open) keeps the old one.
  if (!LogoSlotTaken(command->logo, company)) company->logo_slot = command->logo;
  // Only the current company's logo is loaded, and only after the slot above is settled, so the
  // new picture is the one read.
  if (static_cast<int32_t>(company->id) == g_CurrentCompanyId) LoadCompanyLogo();
  CopyBounded(company->name, command->name, sizeof company->name - 1);
  company->name[sizeof company->name - 1] = '\0';
  g_ViewNotify.SidePanelFillCompanies();
  g_ViewNotify.CompanyFinanceChanged(company->id, 0);
}
