// Scenario-text import: a translator's file of 1 MB whose one line is all
// "\n" escapes, and one of plain text, read into the map's description. The
// escapes must cost what plain text costs: one pass over the line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "scenario/texts/scenario_text.h"

namespace {

std::string Line(int64_t bytes, const char* unit) {
  std::string text = "2000000   \"";
  while (static_cast<int64_t>(text.size()) < bytes) text += unit;
  return text + "\"\r\n";
}

void Import(benchmark::State& state, const char* unit) {
  const std::string file = Line(state.range(0), unit);
  for (auto _ : state)
    if (ScenarioTextImportBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()) != 1)
      state.SkipWithError("not imported");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

void BM_ImportEscapes(benchmark::State& state) { Import(state, "\\n"); }
BENCHMARK(BM_ImportEscapes)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ImportPlainText(benchmark::State& state) { Import(state, "ab"); }
BENCHMARK(BM_ImportPlainText)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
