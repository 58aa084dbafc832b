// The condition language and event firing: one 15-token condition without
// class tests, one class test over 36 companies, long sums (each level's
// scan must stay one pass however many operators it reduces), and a month
// end firing 500 company-scoped events over 36 companies.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/random.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

namespace {

// Times conditions and event firing on a small world built from nothing. EventWorld resets the
// game state before it creates the pools and adds the companies that the conditions ask about; its
// destructor clears the event texts before the pools go. Compiled holds one condition's tokens,
// and Evaluate works on a fresh copy of them in each pass. The world is global state, so each
// benchmark makes its EventWorld first.
struct EventWorld {
  EventWorld() {
    SetRandomSeed(7);
    GameStateReset();
    WorldPoolsCreate();
    g_GameState.economy_state = 2;
    g_GameState.date = {1860, 3, 28, 12, 0};
    g_GameState.clock = DateToMinutes(1860, 3, 28, 12, 0);
    for (uint32_t n = 0; n < kMaxCompaniesInPlay; ++n) {
      Company* c = GetCompany(CompanyCreate(0, static_cast<int32_t>(n), "Bench", 2000000));
      c->founding_year = 1845;
      // Every company gets a different figure, so the class test has a single highest: n = 35 has
      // 1000 + 37 * 35 = 2295.
      c->loads_lifetime = 1000 + 37 * n;
    }
  }
  ~EventWorld() {
    EventTextsClearAll();
    WorldPoolsDestroy();
  }
};

// Owns the arrays that ConditionCompile hands back and releases them with free. It is passed by
// reference, as a copy would free them twice.
struct Compiled {
  explicit Compiled(const char* text) { ConditionCompile(text, &count, &kinds, &values, nullptr); }
  ~Compiled() {
    std::free(kinds);
    std::free(values);
  }
  uint32_t count = 0;
  uint32_t* kinds = nullptr;
  int32_t* values = nullptr;
};

// ConditionEvaluate gets writable arrays, so it is given copies and the compiled condition stays
// whole for the next pass. k and v belong to the caller and keep their capacity, so later passes
// copy without allocating.
int32_t Evaluate(const Compiled& c, uint32_t company, std::vector<uint32_t>& k, std::vector<int32_t>& v) {
  k.assign(c.kinds, c.kinds + c.count);
  v.assign(c.values, c.values + c.count);
  int32_t value = 0;
  ConditionEvaluate(nullptr, c.count, k.data(), v.data(), company, 0, 0, nullptr, &value);
  return value;
}

void BM_ConditionFifteenTokens(benchmark::State& state) {
  EventWorld w;
  // In 1860 the bracket gives 10, doubled to 20, which passes the test for 10.
  const Compiled c("CompanyCash > 1000000 AND ( GameYear - 1850 ) * 2 >= 10 OR 0");
  if (c.count != 15) state.SkipWithError("not 15 tokens");
  std::vector<uint32_t> k;
  std::vector<int32_t> v;
  const uint32_t company = ActiveCompanyNth(0)->id;
  for (auto _ : state) benchmark::DoNotOptimize(Evaluate(c, company, k, v));
}
BENCHMARK(BM_ConditionFifteenTokens);

void BM_ClassTestOver36Companies(benchmark::State& state) {
  EventWorld w;
  const Compiled c("CompanyLoadsHauledLifetime(IsHighestInClass)");
  std::vector<uint32_t> k;
  std::vector<int32_t> v;
  const uint32_t company = ActiveCompanyNth(35)->id;
  for (auto _ : state) benchmark::DoNotOptimize(Evaluate(c, company, k, v));
}
BENCHMARK(BM_ClassTestOver36Companies);

// "1+1+...+1" of n terms: 2n - 1 tokens, every operator reduced on one level.
void BM_ConditionLongSum(benchmark::State& state) {
  EventWorld w;
  std::string text = "1";
  for (int64_t i = 1; i < state.range(0); ++i) text += "+1";
  const Compiled c(text.c_str());
  std::vector<uint32_t> k;
  std::vector<int32_t> v;
  for (auto _ : state)
    if (Evaluate(c, 0, k, v) != state.range(0)) state.SkipWithError("wrong sum");
  // Items are terms, so a rate that holds from 1,000 to 500,000 terms shows time growing in step
  // with length.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConditionLongSum)->Arg(1000)->Arg(8192)->Arg(70000)->Arg(500000)->Unit(benchmark::kMillisecond);

// The condition builder at the token limit: "CompanyCash+1+...+1" of 16,383
// tokens compiled, scoped and dry-fired over 36 companies.
void BM_PrepareConditionAtTheTokenLimit(benchmark::State& state) {
  EventWorld w;
  std::string text = "CompanyCash";
  // Each turn adds two tokens to the first one: with a limit of 16,384, 8,191 turns give 1 + 2 *
  // 8,191 = 16,383.
  for (uint32_t i = 1; i < kEventTokenMax / 2; ++i) text += "+1";
  EventRecord e;
  EventInit(&e);
  for (auto _ : state)
    if (!EventPrepareCondition(&e, text.c_str(), nullptr)) state.SkipWithError("refused");
  EventDestroy(&e, 0);
}
BENCHMARK(BM_PrepareConditionAtTheTokenLimit)->Unit(benchmark::kMillisecond);

// 500 month-end events over every company; none holds, as in most months.
void BM_MonthEnd500CompanyEvents(benchmark::State& state) {
  EventWorld w;
  for (int i = 0; i < 500; ++i) {
    EventRecord e;
    EventInit(&e);
    e.trigger_type = kTriggerMonthEnd;
    e.fire_once = 0;
    e.effects[0][253] = 1;
    // The year test holds in 1860 but the cash test does not, so no effect is applied and each
    // pass meets the same world.
    EventPrepareCondition(&e, "CompanyCash > 900000000 AND GameYear >= 1850", nullptr);
    EventAddToPool(&e);
    EventDestroy(&e, 0);
  }
  for (auto _ : state) EventsFire(kTriggerMonthEnd);
}
BENCHMARK(BM_MonthEnd500CompanyEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
