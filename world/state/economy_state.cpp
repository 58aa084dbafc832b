/*
 * Moves the economy between states 0 and 4 and derives the era and interest rates.
 * EconomyMonthlyStep updates momentum, then trend, then picks the next state, at most one step
 * away, and hands a change to SetEconomyState. That sets the prime rate and runs CompanyStockPrice
 * for the companies in the pool. CompanyInterestRate adds a company's modifier to the prime rate.
 */
#include "world/state/economy_state.h"

#include <cstdio>
#include <cstring>

#include "economy/market/share_price.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "scenario/game_file_header.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/news_post.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kEraOverrideSetting = 447;
constexpr int kAnnouncementSetting = 138 * 4;
constexpr int kInterestModifier = 32;

// Headline texts by new state, for a fall and for a rise; the body follows.
const int32_t kHeadlineDown[5] = {1189, 1191, 1193, 1195, 1197};
const int32_t kHeadlineUp[5] = {1202, 1204, 1206, 1208, 1210};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void Announce(int32_t headlineId) {
  const char* headline = GetText(headlineId);
  const char* body = GetText(headlineId + 1);
  if (GameSettingsWordAt(kAnnouncementSetting) == 0 && NetPlayerCount() < 2) {
    PostNewsStory(headline, body, -1);
    return;
  }
  char text[1024];
  std::snprintf(text, sizeof text, "%s\n\n%s", headline, body);
  g_ViewNotify.TickerPost(text, 8, 0, 0, 0);
}

}  // namespace

int32_t GetEra() {
  const uint32_t override = NetGetPlayerCount() <= 1 ? GameSettingsWordAt(kEraOverrideSetting) : 0;
  if (override != 0) return static_cast<int32_t>(override);
  const int32_t year = g_GameState.date.year;
  if (g_GameState.free_edit || year >= 1880) return 3;
  return year >= 1840 ? 2 : 1;
}

void SetEconomyState(uint32_t state) {
  GameState& g = g_GameState;
  if (state == g.economy_state) return;
  // One point less per state: 0.09 in state 0, 0.07 in state 2, 0.05 in state 4.
  g.prime_rate = static_cast<float>(0.09 - 0.01 * state);
  g.economy_state = state;
  if (!g_CompanyPool) return;
  for (uint32_t n = 0; Company* c = CompanyNth(n); ++n) CompanyStockPrice(c, 0, 1);
}

void EconomyMonthlyStep() {
  GameState& g = g_GameState;
  if (g_GameFileHeader.economy_freeze) return;
  // A running month number, so December 1850 (22212) and January 1851 (22213) are neighbours.
  const int32_t mLast = g.economy_step_date.year * 12 + g.economy_step_date.month;
  const int32_t mNow = g.date.year * 12 + g.date.month;
  if (mLast == mNow) return;
  g.economy_step_date = g.date;
  const int32_t s = static_cast<int32_t>(g.economy_state);
  // In unsigned so that a damaged saved momentum wraps instead of overflowing.
  const int32_t decayed = SaturateToInt(g.economy_momentum * 0.8);
  // Fades by a fifth and gains s - 2 per month passed: 10 in state 4 becomes 8 + 2 = 10.
  g.economy_momentum = static_cast<int32_t>(static_cast<uint32_t>(decayed) +
                                            static_cast<uint32_t>(s - 2) * static_cast<uint32_t>(mNow - mLast));
  const int32_t r = Random(-5, 5);
  // Momentum pulls against the state that built it, so a long stay in a high state lowers the
  // trend: 10 takes 1 off.
  g.economy_trend = Clamp(SaturateToInt(g.economy_trend + ((r + 2) - g.economy_momentum / 10.0)), -5, 5);
  const int32_t q = Random(0, 10);
  const int32_t t = g.economy_trend;
  int32_t next = s;
  // The stronger the trend, the likelier a step: t 3 moves up when q is 2 and stays when q is 3.
  if ((t < 0 ? -t : t) - q > 0) next = t <= 0 ? s - 1 : s + 1;
  next = Clamp(next, 0, 4);
  if (next == s) return;
  // These modes mute the news only; the state still changes.
  if (!g.free_edit && !g_GameFileHeader.quiet_finance && !g_GameFileHeader.territory_mode)
    Announce(next < s ? kHeadlineDown[next] : kHeadlineUp[next]);
  SetEconomyState(static_cast<uint32_t>(next));
}

float CompanyInterestRate(int32_t company) {
  const float sum = g_GameState.prime_rate + static_cast<float>(GetIntModifier(kInterestModifier, company, 0, 0)) / 100.0f;
  // The lift guards a sum that float error leaves just under a whole percent: 0.07 becomes 0.071,
  // then 7, then 0.07.
  const float lifted = sum + 0.001f;
  return static_cast<float>(SaturateToInt(lifted * 100.0f)) / 100.0f;
}
