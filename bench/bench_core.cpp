// The checksum runs over every saved-game block and network message; the bucket
// queue carries every step of a track route search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <string>

#include "platform/core/bucket_queue.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"

namespace {

void BM_Hash32(benchmark::State& state) {
  std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  for (auto _ : state) benchmark::DoNotOptimize(Hash32(bytes.data(), static_cast<uint32_t>(bytes.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Hash32)->Arg(64)->Arg(4096)->Arg(1 << 20);

// A search-like pattern: take the cheapest record, add a few slightly dearer ones.
void BM_BucketQueueSearch(benchmark::State& state) {
  struct Node {
    uint32_t key;
    uint16_t next;
    uint16_t x, y;
    uint8_t pad[6];
  };
  for (auto _ : state) {
    BucketQueue q(16, 1000, 1000, 4, 1000);
    SetRandomSeed(7);
    Node start = {1, 0, 0, 0, {}};
    BucketQueueInsert(&q, &start);
    int live = 1;
    uint32_t from = 0;
    for (int step = 0; step < state.range(0) && live > 0; ++step) {
      uint16_t i = BucketQueueFirstAtOrAfter(&q, from);
      Node n = *static_cast<Node*>(BucketQueueGet(&q, i));
      BucketQueueRemove(&q, i);
      --live;
      from = n.key;
      for (int k = 0; k < 3 && live < 60000; ++k) {
        Node c = {n.key + static_cast<uint32_t>(Random(1, 400)), 0, n.x, n.y, {}};
        if (BucketQueueInsert(&q, &c)) ++live;
      }
    }
    benchmark::DoNotOptimize(live);
  }
}
BENCHMARK(BM_BucketQueueSearch)->Arg(1000)->Arg(20000);

// A language file whose texts are full of brackets, with the log off: each
// bracket is replaced, and nothing is formatted for the log.
void BM_ParseLanguageBrackets(benchmark::State& state) {
  std::string text;
  for (int64_t id = 1; id <= state.range(0); ++id)
    text += std::to_string(id) + " \"" + std::string(100, '{') + std::string(100, ']') + "\"\n";
  for (auto _ : state) {
    LanguageTable* table = ParseLanguageText(text.data(), static_cast<uint32_t>(text.size()));
    FreeLanguageTable(table);
    delete table;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLanguageBrackets)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// A smoke puff's four draws, from the machine-local generator (0) or from the
// C library's, which locks on every call (1): the same numbers either way.
void BM_SmokeDraws(benchmark::State& state) {
  const bool libc = state.range(0) != 0;
  srandom(3);
  LibcRandomSeed(3);
  uint32_t sum = 0;
  for (auto _ : state) {
    if (libc) {
      for (int k = 0; k < 4; ++k) sum += RandomReduce(static_cast<uint32_t>(random()), -200, 401);
    } else {
      for (int k = 0; k < 4; ++k) sum += static_cast<uint32_t>(RandomRangeLibc(-200, 200));
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());  // items: puffs
}
BENCHMARK(BM_SmokeDraws)->Arg(0)->Arg(1);

}  // namespace
