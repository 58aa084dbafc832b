/*
 * Closes one company's month by posting its costs, interest and salaries, then settling its share
 * price. Expenses are posted as negative income. Most yearly amounts are booked as twelfths, while
 * bond interest and the dividend are booked as quarters in every third month. The dividend is
 * decided after that month's running costs and interest have been posted, and may be changed on
 * the company before it is paid.
 */
#include "economy/finance/monthly_finance.h"

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/safe_dividend.h"
#include "economy/finance/stock.h"
#include "economy/manager_table.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

namespace {

constexpr int kTrackUpkeepModifier = 12;
constexpr int kOverheadModifier = 15;
constexpr int kSalaryModifier = 16;
constexpr int32_t kTextDividendSuspended = 2274;
constexpr int32_t kTextDividendCut = 2713;

int32_t Id(const Company* c) { return static_cast<int32_t>(c->id); }

// The local company hears of its dividend unless the scenario silences
// finance messages.
bool TellsLocalCompany(const Company* c) {
  // The scenario's economy_freeze flag does no more here than silence the message; the dividend is
  // still cut or suspended.
  return Id(c) == g_CurrentCompanyId && !g_GameFileHeader.economy_freeze;
}

void UpdateIndependence(Company* c) {
  if (CompanyHasHumanChairman(c)) {
    c->independence = 0.0f;
    return;
  }
  const float h = static_cast<float>(CompanyHumanHeldShares(c));
  const float s = static_cast<float>(c->shares_outstanding);
  // Moves 8 percent of the way each month towards a target between about 0.5, when humans hold all
  // the shares, and 1, when they hold none. From 0 with no human holders it goes to 0.08 and then
  // 0.1536. The added 1 keeps a company without shares from dividing by zero.
  c->independence = c->independence * 0.92f + ((1.0f - h / (s + 1.0f)) * 0.5f + 0.5f) * 0.08f;
}

// The quarter's dividend: suspended when it would drain the company or its
// earnings cannot carry any, cut to what they can carry, then paid to every
// holder (short holders pay it).
void PayDividend(Company* c) {
  float d = c->dividend;
  const double cash = c->balance[kBalanceCash];
  // The dividend is a yearly figure, so a quarter of it falls due: 1,000,000 shares at 1.00 cost
  // 250,000.
  const double after = cash - static_cast<double>(static_cast<float>(c->shares_outstanding) * d) * 0.25;
  const float safe = CompanySafeDividend(c);
  // Some overdraft is tolerated, up to a fifth of book value: 200,000 for a book value of
  // 1,000,000. With a negative book value that bound turns positive, and the separate test for
  // cash below zero is what decides.
  if (d > 0.0f &&
      ((after < 0.0 && after < -0.2 * CompanyBalanceItem(c, kBalanceBookValue)) || safe <= 0.01f)) {
    c->dividend = 0.0f;
    if (TellsLocalCompany(c)) QueueGameMessage(GetText(kTextDividendSuspended), 0, 0, 0, 0, 0);
  } else if (d * 0.75f > safe) {
    // A dividend may stand up to a third above the safe one before it is cut: with a safe 0.90,
    // 1.20 stays and anything higher becomes 0.90.
    c->dividend = safe;
    if (TellsLocalCompany(c)) {
      char amount[64], text[512];
      FormatMoney(amount, sizeof amount, 3, sizeof amount - 1, safe);
      FormatText(text, sizeof text, GetText(kTextDividendCut), amount);
      QueueGameMessage(text, 0, 0, 0, 0, 0);
    }
  }
  // Read again, because the steps above may have lowered or cleared it.
  d = c->dividend;
  if (d <= 0.0f) return;
  CompanyPostBalance(c, kBalanceCash, -static_cast<double>(static_cast<float>(c->shares_outstanding) * d) * 0.25);
  c->dividends_paid_this_year += d * 0.25f;
  const int32_t index = CompanyListIndex(c);
  // Holdings are indexed by the company's place in the list, so without a place no holder can be
  // found; the company's own cash has been charged by then.
  if (index < 0) return;
  for (uint32_t n = 0; Player* p = PlayerNth(n); ++n) {
    const int32_t h = p->holdings[index];
    // A holding of 1,000 at 1.00 receives 250; a negative holding makes the amount negative, which
    // takes it from the player.
    if (h != 0) PlayerAddCash(p, SaturateToInt(static_cast<double>(h) * d * 0.25));
  }
}

}  // namespace

void CompanyMonthlyFinance(Company* c) {
  if (!c->active || g_MapEditorFlag) return;
  UpdateIndependence(c);

  // Half a percent of the track's book value a month, so 10,000 on 2,000,000. A negative track
  // balance would turn this into income, which the clamp below prevents.
  const double upkeep = c->balance[kBalanceTrack] * -0.005;
  CompanyPostIncome(c, kIncomeConstruction,
                    (upkeep < 0.0 ? upkeep : 0.0) * GetRateModifier(kTrackUpkeepModifier, Id(c), 0, 0));
  // Negated wide: a loaded file may hold the most negative 32-bit value.
  CompanyPostIncome(c, kIncomeOverhead,
                    -static_cast<double>(c->overhead) / 12.0 * GetRateModifier(kOverheadModifier, Id(c), 0, 0));
  CompanyPostIncome(c, kIncomeInterest, c->balance[kBalanceCash] * CompanyCashInterestRate(c) / 12.0);

  if (g_GameState.date.month % 3 == 0) {
    // The bonds balance is negative, so this posts an expense: 500,000 owed at 8 percent costs
    // 10,000 a quarter.
    CompanyPostIncome(c, kIncomeInterest, c->balance[kBalanceBonds] * CompanyAverageBondRate(c) * 0.25);
    PayDividend(c);
  }

  CompanyPostIncome(c, kIncomeSalaries, -static_cast<double>(c->chairman_salary) / 12.0);
  // The company is charged the salary in either case; this pays it out when the chairman is a live
  // player.
  if (Player* chairman = LivePlayer(c->chairman)) PlayerAddCash(chairman, SaturateToInt(c->chairman_salary / 12.0));
  // The range check guards the table lookup, and an index outside it means no manager's salary is
  // booked.
  if (c->manager >= 0 && c->manager < kManagerCount) {
    CompanyPostIncome(c, kIncomeSalaries,
                      -static_cast<double>(g_ManagerTable[c->manager].salary) / 12.0 *
                          GetRateModifier(kSalaryModifier, Id(c), 0, 0));
  }

  c->trading_pressure *= 0.9f;
  // Prices the stock with no shares traded. It has to stay ahead of the next line, which keeps the
  // share price as the month's close.
  CompanyStockPrice(c, 0, 1);
  c->month_end_price = c->share_price;
}
