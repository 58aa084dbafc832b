// The data kit: building the whole main pack (every item the program can ask
// for), and the two inner loops that dominate it.
#include <benchmark/benchmark.h>

#include "tools/lib/art_canvas.h"
#include "tools/lib/datagen.h"
#include "tools/lib/imb_writer.h"
#include "tools/lib/palette_writer.h"

namespace {

void BM_DatagenWholePack(benchmark::State& state) {
  size_t bytes = 0, items = 0;
  for (auto _ : state) {
    bytes = items = 0;
    for (const DatagenEntry& e : DatagenCatalogue()) {
      bytes += e.build().size();
      ++items;
    }
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DatagenWholePack)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RleEncodeSprite(benchmark::State& state) {
  ArtCanvas c(256, 256, 128, 200);
  ArtIsoBox(&c, -64, -64, 0, 128, 128, 120, kRampBrick, 7);
  ArtIsoRoof(&c, -66, -66, 120, 132, 132, 40, true, kRampSlate, 6);
  for (auto _ : state) benchmark::DoNotOptimize(c.RleFrame(0));
}
BENCHMARK(BM_RleEncodeSprite);

void BM_InverseCube(benchmark::State& state) {
  const std::vector<PaletteRgb> palette = PaletteMake(3);
  for (auto _ : state) benchmark::DoNotOptimize(InverseCubeEncode(palette));
}
BENCHMARK(BM_InverseCube)->Unit(benchmark::kMillisecond);

}  // namespace
