// One picture of the generated movie decoded and packed into a 16-bit
// target (with the SDL backend's decoder; the headless one has none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/movie/smjpeg.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/smjpeg_writer.h"

namespace {

void BM_MovieFrameDecode(benchmark::State& state) {
  SmjpegSpec spec = ArtMovie();
  spec.samples.clear();  // pictures only: one chunk is one picture
  if (spec.frames.empty()) {
    state.SkipWithError("no JPEG compressor in the data kit");
    return;
  }
  const std::string path = "/tmp/cdv_bench_movie.mjpg";
  const std::string bytes = SmjpegEncode(spec);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  SmjpegMovie* movie = new SmjpegMovie();
  SmjpegLoad(movie, path.c_str());
  std::vector<uint16_t> pixels(640 * 480);
  SmjpegTarget target{reinterpret_cast<uint8_t*>(pixels.data()), 640, 480, 16, 1280, 0xF800, 0x7E0, 0x1F};
  SmjpegSetDoubling(movie, state.range(0));
  SmjpegSetDisplay(movie, nullptr, 0, 0, &target, nullptr);
  SmjpegStartClock(movie, 0);
  for (auto _ : state) {
    if (movie->stopped) {
      SmjpegRewind(movie);
      SmjpegStartClock(movie, 0);
    }
    SmjpegAdvance(movie, 1, 1);
  }
  state.counters["shown"] = movie->picturesShown;
  SmjpegFree(movie);
  delete movie;
  std::remove(path.c_str());
}
BENCHMARK(BM_MovieFrameDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
