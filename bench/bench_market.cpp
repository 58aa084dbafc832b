// The share market's hot paths: the share price with its value cache warm
// (every reader within a game minute) and cold (after a posting), one round
// of margin calls of 32 players holding shares of 36 companies, and the
// month-end finance of those companies.
#include <benchmark/benchmark.h>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/monthly_finance.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "platform/core/random.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

namespace {

// 36 companies of ten years' standing with a full history, and 32 players
// each long in most of them and short in some, all solvent.
struct Market {
  explicit Market(uint32_t players = 0) {
    SetRandomSeed(7);
    GameStateReset();
    WorldPoolsCreate();
    g_GameState.economy_state = 2;
    g_GameState.prime_rate = 0.07f;
    g_GameState.margin_checks = 1;
    g_GameState.share_selling = 1;
    g_GameState.share_buying = 1;
    g_GameState.date = {1860, 3, 28, 12, 0};
    g_GameState.clock = DateToMinutes(1860, 3, 28, 12, 0);
    for (uint32_t n = 0; n < kMaxCompaniesInPlay; ++n) {
      Company* c = GetCompany(CompanyCreate(0, static_cast<int32_t>(n), "Bench", 2000000));
      c->founding_year = 1845;
      for (int slot = 0; slot < 10; ++slot) {
        for (int k = 0; k < 13; ++k) c->income_history[slot][k] = (k < 5 ? 90000.0 : -40000.0) + 1000 * slot;
        for (int k = 0; k < 8; ++k) c->balance_history[slot][k] = 100000.0 * (k + 1);
        for (int k = 0; k < 14; ++k) c->statistics_history[slot][k] = 2.0 + slot + k;
      }
      c->bonds[0] = {200000, 1870, 0.06f};
      c->bond_count = 1;
      CompanyPostBalance(c, kBalanceBonds, -200000);
      CompanyPostBalance(c, kBalanceTrack, 300000);
    }
    for (uint32_t p = 0; p < players; ++p) {
      Player* player = GetPlayer(PlayerCreate(0, "Bench", nullptr, 0));
      player->cash = 5000000;
      for (uint32_t i = 0; i < kMaxCompaniesInPlay; ++i) player->holdings[i] = (i + p) % 5 == 0 ? -1000 : 1000;
    }
  }
  ~Market() { WorldPoolsDestroy(); }
};

void BM_StockPriceWarmCache(benchmark::State& state) {
  Market m;
  Company* c = ActiveCompanyNth(0);
  CompanyStockPrice(c, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(CompanyStockPrice(c, 0, 0));
}
BENCHMARK(BM_StockPriceWarmCache);

void BM_StockPriceColdCache(benchmark::State& state) {
  Market m;
  Company* c = ActiveCompanyNth(0);
  for (auto _ : state) {
    c->value_stamp = 0;  // as any posting leaves it
    benchmark::DoNotOptimize(CompanyStockPrice(c, 0, 0));
  }
}
BENCHMARK(BM_StockPriceColdCache);

void BM_MarginCallRound(benchmark::State& state) {
  Market m(kMaxPlayersInPlay);
  for (auto _ : state) RunMarginCalls();
}
BENCHMARK(BM_MarginCallRound);

void BM_MonthEndFinance(benchmark::State& state) {
  Market m(kMaxPlayersInPlay);
  for (auto _ : state) {
    for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) CompanyMonthlyFinance(ActiveCompanyNth(i));
    ++g_GameState.clock;  // the next pass is another minute's
  }
}
BENCHMARK(BM_MonthEndFinance);

}  // namespace
