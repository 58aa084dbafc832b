/*
 * Works out a company's yearly results and gathers the figures for the yearly report.
 * CompanyYearEnd rates the year first, then derives salary, bonus, goodwill, margin factor and
 * board action from the rating and the accounts. CompanyYearClose copies the running figures into
 * the ten-row histories before it clears them, then sets the overhead, repays bonds and splits
 * dear stock. BuildYearEndData fills the report record, partly from this year's running income and
 * the bonus and salary set by CompanyYearEnd. Several steps draw random numbers, so changing their
 * order changes the results.
 */
#include "economy/year/year_end.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/stock.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "economy/ownership/chairmanship.h"
#include "economy/player.h"
#include "net/session_record.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "world/state/game_data_access.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/news_post.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"

namespace {

constexpr int kSplitAnnouncements = 2;  // enable byte 451
constexpr int kBoardActions = 17;       // enable byte 466
constexpr int32_t kTextSplit = 169, kTextSplitBody = 524;
constexpr int32_t kTextDismissed = 2275, kTextDismissedBody = 2276, kTextBoardWarning = 2277;
constexpr int32_t kTextFailing = 2278, kTextFailed = 2279, kTextFailedBody = 2280;
constexpr int kSettingMessageMode = 552, kSettingDestroyFailed = 576;
constexpr int kFirstVersionDestroyingFailed = 9005;
constexpr int kStatPrice = 0, kStatEarnings = 3, kStatAverageSpeed = 11, kStatRating = 12;
constexpr int kTickerCompany = 4;

int32_t Year() { return g_GameState.date.year; }

// Three bits of the options, from bit 3 up: options 0x0A gives level 1.
int DifficultyLevel() { return (g_SessionRecord.options >> 3) & 7; }

// Big swings count by their square root, and no further than 2.
float Soften(float v) {
  // A change of 2.25 counts as 1.5, and one of 9 becomes 3 and is then cut to 2; values from -1 to
  // 1 pass unchanged.
  if (v > 1.0f) v = std::sqrt(v);
  if (v < -1.0f) v = -std::sqrt(-v);
  return v < -2.0f ? -2.0f : v > 2.0f ? 2.0f : v;
}

double Revenue(const Company* c, int32_t year) { return CompanyIncomeByYear(c, year, kIncomeRevenueTotal); }

bool IsLocal(const Company* c) { return static_cast<int32_t>(c->id) == g_CurrentCompanyId; }

// Takes the word's first byte in memory, which is its lowest byte only on a little-endian machine.
uint8_t SettingsByte(int offset) {
  const uint32_t word = GameSettingsWordAt(offset);
  uint8_t b;
  std::memcpy(&b, &word, 1);
  return b;
}

// Performance of the year from the share price and the earnings per share.
float Performance(const Company* c, int32_t y, float* p1Out) {
  // A company founded this year has no last year to compare with: its launch price and earnings of
  // 1 take that place.
  const bool foundedNow = c->founding_year == y;
  const float p1 = static_cast<float>(CompanyStatisticByYear(c, y, kStatPrice));
  float p0 = foundedNow ? c->launch_price : static_cast<float>(CompanyStatisticByYear(c, y - 1, kStatPrice));
  // Keeps the ratio below from dividing by zero or by a tiny price.
  if (p0 < 0.01f) p0 = 0.01f;
  const float g = Soften(p1 / p0 - 1.0f);
  float e1 = static_cast<float>(CompanyStatisticByYear(c, y, kStatEarnings));
  float e0 = foundedNow ? 1.0f : static_cast<float>(CompanyStatisticByYear(c, y - 1, kStatEarnings));
  // Zero is nudged to a small profit, so that one of the four sign cases below applies.
  if (e1 == 0.0f) e1 = 0.01f;
  if (e0 == 0.0f) e0 = 0.01f;
  // Earnings growth by sign. From 1 to 3 gives 3 / 2 - 1 = 0.5, from -1 to -3 gives -1 / -4 - 1 =
  // -0.75, from a loss of 1 to a profit of 3 gives 0.5, and any fall from profit to loss is a flat
  // -1. The 1 in each divisor keeps a tiny figure from producing a huge ratio.
  float h = 0.0f;
  if (e1 > 0.0f && e0 > 0.0f)
    h = e1 / (e0 + 1.0f) - 1.0f;
  else if (e1 < 0.0f && e0 < 0.0f)
    h = e0 / (e1 - 1.0f) - 1.0f;
  else if (e1 > 0.0f && e0 < 0.0f)
    h = e1 / (1.0f - e0) - 1.0f;
  else if (e1 < 0.0f && e0 > 0.0f)
    h = -1.0f;
  // Earnings count half as much as the share price before the two are weighed.
  h = Soften(h) * 0.5f;
  const float larger = h > g ? h : g, smaller = h > g ? g : h;
  // The better of the two weighs 6 and the worse 4: a price term of 0.2 and an earnings term of
  // 0.25 give 2.3 / 20 x 100 = 11.5.
  float s = (6.0f * larger + 4.0f * smaller) / 20.0f * 100.0f;
  // The root lifts small scores and presses large ones, meeting at about 50, with the sign kept:
  // 11.5 becomes about 24, and about 43 after the factor 1.8.
  if (s > 0.0f)
    s = 7.07f * std::sqrt(s);
  else if (s < 0.0f)
    s = -7.07f * std::sqrt(-s);
  float q = s * 1.8f;
  // A good score counts only in part for a cheap share: at a price of 4, 40 percent of it is left.
  // Bad scores are not softened.
  if (p1 >= 0.5f && p1 < 10.0f && q > 0.0f) q = q * p1 / 10.0f;
  *p1Out = p1;
  return q;
}

void UpdateSalary(Company* c, int32_t y) {
  // Industry losses can make the revenue total negative: it counts as 0.
  const double revenue = Revenue(c, y);
  const double root = revenue > 0.0 ? std::sqrt(revenue) : 0.0;
  // A rating of 50 and revenue of 1000000 give (150 + 120) x (1000 + 200) x 0.1 = 32400.
  const double target = std::trunc((c->chairman_rating * 3.0 + 120.0) * (root + 200.0) * 0.1);
  double salary = c->chairman_salary;
  // The old salary is raised before blending, so at levels 0 and 1 the increase carries into the
  // next years as well.
  if (DifficultyLevel() == 0) salary *= 1.5;
  if (DifficultyLevel() == 1) salary *= 1.25;
  // Saturated: a damaged file's revenue may make the target any size.
  const int64_t blended = SaturateToInt64(salary * 0.65 + target * 0.35);
  // Rounds to the nearest thousand: an old salary of 30000 and a target of 32400 blend to 30840,
  // stored as 31000. The ceiling is tested first, because adding 500 to a saturated 64-bit value
  // would overflow.
  int64_t rounded = blended > INT32_MAX ? INT32_MAX : (blended + 500) / 1000 * 1000;
  if (blended < -500) rounded = 0;
  // The salary stays between 1000 and INT32_MAX whatever the revenue was.
  c->chairman_salary = static_cast<int32_t>(rounded < 1000 ? 1000 : rounded > INT32_MAX ? INT32_MAX : rounded);
}

void PayBonus(Company* c, int32_t y) {
  Player* chair = LivePlayer(c->chairman);
  // A year in which a bonus was paid is followed by at least one without. A rating of 20 or less
  // can't win the draw, and the draw is made only when the tests before it pass, so their order
  // affects the random sequence.
  if (chair && y - c->last_bonus_year > 1 && Random(20, 110) < c->chairman_rating) {
    int64_t bonus = int64_t{c->chairman_salary} * c->chairman_rating / 100 / 1000 + 1000;
    if (bonus < 5000) bonus = 5000;
    c->last_bonus_year = static_cast<int16_t>(y);
    PlayerAddCash(chair, static_cast<int32_t>(bonus));
    // The chairman's gain is the company's expense, hence the negative amount.
    CompanyPostIncome(c, kIncomeSalaries, -static_cast<double>(bonus));
    c->bonus_paid_this_year = static_cast<int32_t>(bonus);
  } else {
    // Cleared so that the yearly report doesn't show an earlier bonus again.
    c->bonus_paid_this_year = 0;
  }
}

int16_t ClampGoodwill(int64_t v) { return static_cast<int16_t>(v < -10000 ? -10000 : v > 10000 ? 10000 : v); }

void UpdateGoodwill(Company* c) {
  int32_t base = 5000;
  // The company's average speed against the year's: 20 percent faster gives a base of 5400, and
  // twice as fast or more gives 7000. A yearly speed of zero leaves 5000 and avoids the division.
  if (g_GameState.yearly_speed) {
    double ratio = static_cast<int32_t>(CompanyStatistic(c, kStatAverageSpeed)) / static_cast<double>(g_GameState.yearly_speed);
    if (ratio > 2.0) ratio = 2.0;
    base = SaturateToInt((ratio - 1.0) * 2000.0 + 5000.0);
  }
  int64_t handled[kTerritoryIdLimit] = {}, offered[kTerritoryIdLimit] = {};
  ForEachInPoolOrder(g_StationPool, [&](uint32_t id) {
    const Station* s = GetStation(id);
    // The territory test also protects the two arrays, which are indexed by it.
    if (s->owner != c->id || s->territory >= kTerritoryIdLimit) return;
    handled[s->territory] += s->lots_shipped + s->lots_received;
    offered[s->territory] += s->lots_produced;
  });
  // A territory's new goodwill may pass the limits before its random term
  // (more lots received than offered): it is held wide and limited once.
  int64_t territory[kTerritoryIdLimit];
  int64_t sumH = 0, sumO = 0;
  for (uint32_t t = 0; t < kTerritoryIdLimit; ++t) {
    sumH += handled[t];
    sumO += offered[t];
    territory[t] = c->territories[t].goodwill;
    // With three lots or fewer on offer, the territory keeps its old goodwill apart from the
    // random term.
    if (offered[t] <= 3) continue;
    const double term = std::trunc((static_cast<double>(handled[t]) / offered[t] - 1.0) * 4000.0 + base);
    // Seven parts old, three parts new: 150 lots handled for 100 offered at base 5000 make a term
    // of 7000, which takes a goodwill of 6000 to 6300.
    territory[t] = static_cast<int64_t>(c->territories[t].goodwill * 0.7 + term * 0.3);
  }
  const double term = std::trunc((static_cast<double>(sumH) / (sumO > 1 ? sumO : 1) - 1.0) * 4000.0 + base);
  // The company's draw is inside the 0.3 weight and moves the result by 60 at most; the draws for
  // the territories below are added whole, up to 200 either way.
  int64_t goodwill = static_cast<int64_t>(c->goodwill * 0.7 + (term + Random(-200, 200)) * 0.3);
  for (uint32_t t = 0; t < kTerritoryIdLimit; ++t)
    c->territories[t].goodwill = ClampGoodwill(territory[t] + Random(-200, 200));
  // The company's own goodwill stops at 0, while that of a territory may fall to -10000.
  c->goodwill = static_cast<int32_t>(goodwill < 0 ? 0 : goodwill > 10000 ? 10000 : goodwill);
  CompanyStockPrice(c, 0, 1);
}

void UpdateMarginFactor(Company* c, int32_t y, int32_t age) {
  double r = Revenue(c, y), n = CompanyIncomeByYear(c, y, kIncomeNet);
  // Earlier years count at 0.7 and 0.4, and only when the company is old enough to have them.
  if (age >= 1) r += 0.7 * Revenue(c, y - 1), n += 0.7 * CompanyIncomeByYear(c, y - 1, kIncomeNet);
  if (age >= 2) r += 0.4 * Revenue(c, y - 2), n += 0.4 * CompanyIncomeByYear(c, y - 2, kIncomeNet);
  if (r < 1.0) r = 1.0;
  // A net margin of 20 percent gives 1.0, one of 50 percent 0.9 and a loss of 10 percent 1.1; a
  // higher margin lowers the factor, within 0.8..1.2.
  float m = 1.0f - (static_cast<float>(n / r) - 0.2f) / 3.0f;
  m = m < 0.8f ? 0.8f : m > 1.2f ? 1.2f : m;
  // Young companies are drawn towards 1: at age 2, a factor of 0.9 becomes (1.8 + 3) / 5 = 0.96.
  if (age < 5) m = (m * static_cast<float>(age) + static_cast<float>(5 - age)) / 5.0f;
  // Under a human chairman the distance from 1 is halved, so 0.9 becomes 0.95.
  if (CompanyHasHumanChairman(c)) m = m * 0.5f + 0.5f;
  c->margin_factor = m;
}

// Two new candidates; the present ones count as employed meanwhile.
void NewCandidateManagers(Company* c) {
  uint8_t* employer = g_GameState.manager_employer;
  bool marked[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    const int32_t row = c->candidate_manager[k];
    // Only rows that are free now are marked and remembered; otherwise the clean-up at the end
    // would release a manager whom some company really employs.
    if (row >= 0 && row < 40 && employer[row] == 0) {
      employer[row] = static_cast<uint8_t>(c->id);
      marked[k] = true;
    }
  }
  // The old rows are saved because the two picks overwrite the fields, and the marks must be taken
  // off those rows.
  const int32_t old[2] = {c->candidate_manager[0], c->candidate_manager[1]};
  c->candidate_manager[0] = CompanyPickManager(c, -1);
  c->candidate_manager[1] = CompanyPickManager(c, -1);
  for (int k = 0; k < 2; ++k)
    if (marked[k]) employer[old[k]] = 0;
}

// Two separate checks: the public may warn and then dismiss a failing chairman, and a company that
// was hopeless three years running is liquidated.
void BoardReview(Company* c, int32_t y) {
  Player* chair = LivePlayer(c->chairman);
  const int32_t publicFloat = CompanyPublicFloat(c);
  if (g_GameState.company_year_end && chair && publicFloat > c->shares_outstanding / 2) {
    static constexpr int32_t kRatingLimit[3] = {-15, -10, -5};
    // Counts back from this year and stops at the first year that was not bad, so two means the
    // latest two in a row. The limit is strictest on older years: below -15 this year, but only
    // below -5 two years ago.
    int bad = 0;
    for (int k = 0; k < 3; ++k) {
      const int32_t year = y - k;
      // Years before the company was founded or before this chairman took over are not held
      // against him.
      if (year < c->founding_year || year < c->chairman_since) break;
      if (!(CompanyStatisticByYear(c, year, kStatRating) < kRatingLimit[k] &&
            CompanyStatisticByYear(c, year, kStatEarnings) < 1.0))
        break;
      ++bad;
    }
    if (bad >= 2) {
      // The worse the rating, the larger the part of the public against him: -20 gives 35 percent
      // and -40 gives 70.
      double p = -c->chairman_rating * 1.75;
      if (p > 100.0) p = 100.0;
      int64_t votes = static_cast<int64_t>(p / 100.0 * publicFloat);
      // Computer holders join in with all their shares only when more than half of the public is
      // against him, which takes a rating of -29 or lower.
      if (p > 50.0) {
        for (uint32_t n = 0; g_PlayerPool && n < PoolUsedCount(g_PlayerPool); ++n) {
          const Player* pl = PlayerNth(n);
          const int32_t position = CompanyListIndex(c);
          if (pl->human > 0 || pl->id == c->chairman || position < 0) continue;
          if (pl->holdings[position] > 0) votes += pl->holdings[position];
        }
      }
      if (votes > c->shares_outstanding / 2) {
        // The first vote lost only brings a warning. One warned in 1900 can be dismissed in 1901;
        // by 1902 that warning has lapsed and a new one is given.
        if (c->last_board_warning_year < y - 1) {
          if (static_cast<int32_t>(chair->id) == g_CurrentPlayerId && chair->human > 0 &&
              !g_GameFileHeader.economy_freeze)
            QueueGameMessage(GetText(kTextBoardWarning), 0, 0, 0, 0, 0);
          c->last_board_warning_year = static_cast<int16_t>(y);
        } else {
          char text[256];
          FormatText(text, sizeof text, GetText(kTextDismissed), chair->name, c->name);
          PostNewsStory(text, GetText(kTextDismissedBody), 0);
          CompanySetChairman(c, 0);
        }
      }
    }
  }
  static constexpr float kPriceLimit[3] = {5.0f, 7.0f, 9.0f};
  // Counts the years in a row, from this one back, in which share price, book value, net income
  // and cash were all below their limits. Two bring a message to the local player, three end the
  // company.
  int hopeless = 0;
  for (int k = 0; k < 3; ++k) {
    const int32_t year = y - k;
    if (year < c->founding_year) break;
    if (!(CompanyStatisticByYear(c, year, kStatPrice) < kPriceLimit[k] &&
          CompanyBalanceByYear(c, year, kBalanceBookValue) < 0.0 &&
          CompanyIncomeByYear(c, year, kIncomeNet) < -10000.0 && CompanyBalanceByYear(c, year, kBalanceCash) < 0.0))
      break;
    ++hopeless;
  }
  if (hopeless == 2 && IsLocal(c) && !g_GameFileHeader.economy_freeze)
    QueueGameMessage(GetText(kTextFailing), 0, 0, 0, 0, 0);
  if (hopeless == 3) {
    // The company is destroyed only in a single-player game, from the given common version on and
    // with the setting switched on.
    const bool destroy = !g_GameState.multiplayer && NetGetCommonVersion() >= kFirstVersionDestroyingFailed &&
                         SettingsByte(kSettingDestroyFailed) != 0;
    CompanyLiquidate(c, destroy ? 1 : 0);
    char text[256];
    FormatText(text, sizeof text, GetText(kTextFailed), c->name);
    PostNewsStory(text, GetText(kTextFailedBody), 0);
  }
}

// Ten yearly rows: each moves one back (the oldest is dropped) and the
// first takes now. Raw bytes: the rows sit unaligned in the packed record.
void ShiftHistory(void* history, size_t rowBytes, const void* now) {
  auto* rows = static_cast<uint8_t*>(history);
  // Nine rows move onto a range that overlaps their own, which memcpy does not allow.
  std::memmove(rows + rowBytes, rows, rowBytes * 9);
  std::memcpy(rows, now, rowBytes);
}

double HistoryRevenue(const Company* c, int slot) {
  double sum = 0.0;
  for (int k = kIncomeFreightType0; k <= kIncomeOther; ++k) sum += c->income_history[slot][k];
  return sum;
}

void SetOverhead(Company* c, int32_t y) {
  double sum = 0.0;
  int64_t count = 0;
  if (c->founding_year <= y) ++count;
  if (c->founding_year <= y - 1) sum += HistoryRevenue(c, 0), ++count;
  if (c->founding_year <= y - 2) sum += HistoryRevenue(c, 1), ++count;
  // Revenue of a damaged file may pass 2^63: the mean saturates.
  const int64_t a = count ? SaturateToInt64(sum) / count : 0;
  const int64_t hundredThousands = a / 100000;
  // The rate grows with the root of revenue: a mean of 4900000 is 49 units, f is 7 and the
  // overhead 7 percent, 343000.
  float f = std::sqrt(static_cast<float>(hundredThousands > 1 ? hundredThousands : 1));
  // Each step halves what is above its bound, and they must run in this order: 30 becomes 20 and
  // then 17.5, 50 ends at 21.25.
  if (f > 10.0f) f = (f - 10.0f) * 0.5f + 10.0f;
  if (f > 15.0f) f = (f - 15.0f) * 0.5f + 15.0f;
  if (f > 20.0f) f = (f - 20.0f) * 0.5f + 20.0f;
  const double overhead = std::trunc(static_cast<double>(a) * f * 0.01);
  c->overhead = overhead < 1000.0 ? 1000 : overhead > INT32_MAX ? INT32_MAX : static_cast<int32_t>(overhead);
}

void AnnounceSplit(const Company* c, int32_t k) {
  if (g_GameState.free_edit || g_GameFileHeader.quiet_finance || !g_GameState.option_flags[kSplitAnnouncements]) return;
  char number[32], text[256];
  FormatNumber(number, sizeof number, 1, sizeof number - 1, 1, k);
  FormatText(text, sizeof text, GetText(kTextSplit), c->name, number);
  // The full story is only for the local company in a game with at most one player and that
  // message mode; otherwise the split goes to the ticker.
  if (IsLocal(c) && GameSettingsWordAt(kSettingMessageMode) == 0 && NetGetPlayerCount() <= 1)
    PostNewsStory(text, GetText(kTextSplitBody), 0);
  else
    g_ViewNotify.TickerPost(text, kTickerCompany, static_cast<int32_t>(c->id), 0, 0);
}

void SplitStock(Company* c) {
  const float price = CompanyStockPrice(c, 0, 1);
  if (!(price > 100.0f)) return;
  // A price above 100 makes this at least 2: at 130 the stock is split in two, at 260 in five.
  const int32_t k = static_cast<int32_t>(price / 50.0f);
  const int32_t position = CompanyListIndex(c);
  // A split that would carry a count past 32 bits is not made.
  if (int64_t{c->shares_outstanding} * k > INT32_MAX) return;
  // This pass only checks, so that a split refused for one holder leaves nobody's shares changed.
  for (uint32_t n = 0; position >= 0 && g_PlayerPool && n < PoolUsedCount(g_PlayerPool); ++n) {
    const int64_t h = int64_t{PlayerNth(n)->holdings[position]} * k;
    if (h > INT32_MAX || h < INT32_MIN) return;
  }
  for (uint32_t n = 0; position >= 0 && g_PlayerPool && n < PoolUsedCount(g_PlayerPool); ++n)
    PlayerNth(n)->holdings[position] *= k;
  c->shares_outstanding *= k;
  const float fk = static_cast<float>(k);
  // Per-share amounts shrink as the share count grows, so a holder's stake and dividends keep
  // their total value.
  c->launch_price /= fk;
  c->dividend /= fk;
  c->dividends_paid_this_year /= fk;
  c->trading_pressure *= fk;
  // Past prices and earnings per share are divided as well; otherwise Performance would take the
  // split for a collapse next year.
  for (int slot = 0; slot < 10; ++slot)
    for (int n : {0, 1, 2, 3, 4, 7}) c->statistics_history[slot][n] /= k;
  c->value_stamp = 0;
  CompanyStockPrice(c, 0, 1);
  AnnounceSplit(c, k);
}

}  // namespace

void CompanyYearEnd(Company* c) {
  if (!c->active || g_MapEditorFlag) return;
  const int32_t y = Year();
  const int32_t age = y - c->founding_year;
  float p1 = 0.0f;
  const float q = Performance(c, y, &p1);
  // A young company's rating moves more slowly: the year weighs 0.225 at age 0, 0.36 at age 2 and
  // 0.45 from age 3.
  const float w = age <= 2 ? (static_cast<float>(age) * 0.15f + 0.5f) * 0.45f : 0.45f;
  // With the full weight, a rating of 20 and a year of 43 give 11 + 19.35, stored as 30.
  c->chairman_rating = static_cast<int32_t>(static_cast<float>(c->chairman_rating) * (1.0f - w) + q * w);
  // The chairman's personal rating takes the year at 0.45 whatever the age of the company.
  if (Player* chair = LivePlayer(c->chairman))
    chair->rating = static_cast<int32_t>(static_cast<float>(chair->rating) * 0.55f + q * 0.45f);
  // Must follow the new rating, which it reads; PayBonus in turn needs both the rating and the new
  // salary.
  UpdateSalary(c, y);
  PayBonus(c, y);
  UpdateGoodwill(c);
  UpdateMarginFactor(c, y, age);
  // CompanyFigures reports the candidates in the same odd years.
  if (y % 2 != 0) NewCandidateManagers(c);
  if (!g_GameState.free_edit && g_GameState.option_flags[kBoardActions]) BoardReview(c, y);
}

void CompanyYearClose(Company* c) {
  if (!c->active || g_MapEditorFlag) return;
  const int32_t y = Year();
  double now[14];
  // All the statistics are read before any running total below is cleared.
  for (int n = 0; n < 14; ++n) now[n] = CompanyStatistic(c, n);
  ShiftHistory(c->statistics_history, sizeof now, now);
  for (int t = 0; t < 32; ++t) {
    c->territories[t].loads_in_year = 0;
    c->territories[t].loads_out_year = 0;
    std::memset(c->territories[t].loads_in_by_cargo_year, 0, sizeof c->territories[t].loads_in_by_cargo_year);
    std::memset(c->territories[t].loads_out_by_cargo_year, 0, sizeof c->territories[t].loads_out_by_cargo_year);
  }
  // The year's income has to enter the history before the next line wipes it.
  ShiftHistory(c->income_history, sizeof c->income_year, c->income_year);
  std::memset(c->income_year, 0, sizeof c->income_year);
  ShiftHistory(c->balance_history, sizeof c->balance, c->balance);
  c->dividends_paid_this_year = 0.0f;
  c->loads_this_year = 0;
  c->load_miles_this_year = 0;
  c->speed_sum_this_year = 0;
  SetOverhead(c, y);
  // Runs from the last bond down, so that taking one out of the list can't move those still to be
  // checked.
  for (uint32_t i = c->bond_count < 20 ? c->bond_count : 20; i-- > 0;)
    if (c->bonds[i].maturity_year == static_cast<uint32_t>(y + 1)) CompanyRepayBond(c, static_cast<int32_t>(i), 0);
  // Comes after the statistics were shifted, so that the row just added is divided along with the
  // older ones.
  SplitStock(c);
}

namespace {

constexpr int kStatHaulage = 9, kStatSalary = 13;
constexpr double kFigureAtStart = 10000.0;  // a new chairman's figure

// 255 stands for no manager, as in the defaults of BuildYearEndData.
uint8_t ManagerByte(int32_t row) { return row >= 0 && row < 255 ? static_cast<uint8_t>(row) : 255; }

// A truncated figure for ranking: ties below one unit keep roster order.
int64_t RankValue(double v) {
  // Only a NaN differs from itself; it ranks as 0. The two limits after it keep the cast within
  // range.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int64_t>(v);
}

// Places every row in turn: the largest value among the rows not yet placed,
// the first in roster order winning a tie.
template <class ValueFn>
void RankRows(uint32_t count, ValueFn value, uint32_t* order) {
  // The array bounds the count a caller may pass. Values of 5, 9 and 9 give the order 1, 2, 0.
  bool placed[kYearEndCompanies] = {};
  for (uint32_t place = 0; place < count; ++place) {
    uint32_t best = count;
    int64_t bestValue = 0;
    for (uint32_t n = 0; n < count; ++n) {
      if (placed[n]) continue;
      const int64_t v = RankValue(value(n));
      if (best == count || v > bestValue) {
        best = n;
        bestValue = v;
      }
    }
    placed[best] = true;
    order[place] = best;
  }
}

void CompanyFigures(YearEndReportData* r, const Company* c, int32_t y) {
  const Player* player = CurrentPlayer();
  r->controls = player && PlayerControlsCompany(player, c->id) ? 1 : 0;
  r->revenue = CompanyIncomeThisYear(c, kIncomeRevenueTotal);
  r->net_profit = CompanyIncomeThisYear(c, kIncomeNet);
  r->grade = static_cast<uint32_t>(CompanyRatingGrade(c));
  r->figure = static_cast<double>(c->chairman_salary);
  // In its founding year a company has no earlier salary, so the change is measured from the
  // starting figure.
  const double before = c->founding_year == y ? kFigureAtStart : CompanyStatisticByYear(c, y - 1, kStatSalary);
  r->figure_change = r->figure - before;
  r->bonus = static_cast<double>(c->bonus_paid_this_year);
  r->haulage = CompanyStatistic(c, kStatHaulage);
  const double freight = static_cast<double>(
      RankValue(CompanyIncomeThisYear(c, kIncomeFreightType0) + CompanyIncomeThisYear(c, kIncomeFreight)));
  // With less than one unit hauled the freight income stands undivided, which avoids a zero or
  // inflating divisor.
  r->per_unit = r->haulage >= 1.0 ? freight / r->haulage : freight;
  r->average_load = static_cast<int16_t>(RankValue(CompanyStatistic(c, kStatAverageSpeed)));
  if (y % 2 != 0) {
    r->manager_a = ManagerByte(c->candidate_manager[0]);
    r->manager_b = ManagerByte(c->candidate_manager[1]);
  }
}

// The record is packed: tables are filled here and copied in whole.
void CompanyRankings(YearEndReportData* r, int32_t y) {
  uint32_t count = ActiveCompanyCount();
  // Companies past the limit in roster order are left out before the ranking, however large their
  // income.
  if (count > kYearEndCompanies) count = kYearEndCompanies;
  r->company_count = count;
  for (int table = 0; table < 2; ++table) {
    const int category = table == 0 ? kIncomeRevenueTotal : kIncomeNet;
    uint32_t order[kYearEndCompanies];
    // The order holds roster positions, not ids, so it is valid only while the roster stays
    // unchanged.
    RankRows(count, [&](uint32_t n) { return CompanyIncomeThisYear(ActiveCompanyNth(n), category); }, order);
    uint32_t ids[kYearEndCompanies] = {};
    double history[kYearEndCompanies][kYearEndHistory] = {};
    for (uint32_t place = 0; place < count; ++place) {
      const Company* c = ActiveCompanyNth(order[place]);
      ids[place] = c->id;
      for (uint32_t k = 0; k < kYearEndHistory; ++k) {
        const int32_t year = y - static_cast<int32_t>(k);
        // Years before the founding get a marker, so that they can be told from years with no
        // income.
        history[place][k] = year < c->founding_year ? kYearEndNotFounded : CompanyIncomeByYear(c, year, category);
      }
    }
    // Copied in full, so places beyond the count hold zeros.
    std::memcpy(table == 0 ? r->by_revenue : r->by_profit, ids, sizeof ids);
    std::memcpy(table == 0 ? r->revenue_history : r->profit_history, history, sizeof history);
  }
}

void PlayerRankings(YearEndReportData* r, int32_t y) {
  uint32_t count = ActivePlayerCount();
  if (count > kYearEndPlayers) count = kYearEndPlayers;
  r->player_count = count;
  uint32_t order[kYearEndCompanies];
  // The same ranking as for companies, by net worth: equal worth keeps the roster's order.
  RankRows(count, [](uint32_t n) { return PlayerNetWorth(ActivePlayerNth(n)); }, order);
  uint32_t ids[kYearEndPlayers] = {};
  double history[kYearEndPlayers][kYearEndHistory] = {};
  for (uint32_t place = 0; place < count; ++place) {
    const Player* p = ActivePlayerNth(order[place]);
    ids[place] = p->id;
    for (uint32_t k = 0; k < kYearEndHistory; ++k)
      history[place][k] = PlayerHistoryValue(p, y - static_cast<int32_t>(k), 2);
  }
  std::memcpy(r->by_worth, ids, sizeof ids);
  std::memcpy(r->worth_history, history, sizeof history);
}

}  // namespace

void BuildYearEndData(YearEndReportData* r) {
  const int32_t y = Year();
  // Everything starts at zero, so without a live current company its fields stay empty, while the
  // rankings are still filled.
  std::memset(r, 0, sizeof *r);
  r->valid = 1;
  r->year = static_cast<uint32_t>(y);
  const int32_t span = y - g_GameState.start_date.year + 1;
  // Both ends count: a game begun in 1900 shows 5 years in 1904, and never more than 9.
  r->years = static_cast<uint32_t>(span < 1 ? 1 : span > 9 ? 9 : span);
  // Set before CompanyFigures, which replaces them only in odd years.
  r->manager_a = 255;
  r->manager_b = 255;
  if (const Company* c = LiveCompany(g_CurrentCompanyId)) {
    r->company_id = c->id;
    CompanyFigures(r, c, y);
  }
  r->economy_state = static_cast<uint8_t>(g_GameState.economy_state);
  r->four = 4;
  CompanyRankings(r, y);
  PlayerRankings(r, y);
  EventsFireTextTrigger(r->text, sizeof r->text);
  // Ends the text even when the trigger has filled the whole buffer.
  r->text[sizeof r->text - 1] = '\0';
}
