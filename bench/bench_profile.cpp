// Loading and saving a user profile: one configuration store entry per
// key=value line, each looked up by key before it is added. The time per entry
// should stay the same as the profile grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/port/jorv_config.h"

namespace {

std::string WriteProfile(int entries) {
  char dir[] = "/tmp/cdv-bench-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  std::string path = std::string(dir) + "/userprofile.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  for (int i = 0; i < entries; ++i) std::fprintf(f, "k%d=1\n", i);
  std::fclose(f);
  return path;
}

void BM_LoadProfile(benchmark::State& state) {
  std::string path = WriteProfile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    jorv_clear_config();
    benchmark::DoNotOptimize(jorv_load_config_file(path.c_str()));
  }
  jorv_clear_config();
  std::remove(path.c_str());
  rmdir(path.substr(0, path.rfind('/')).c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadProfile)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Saving the store as a profile: each entry is appended after the last.
void BM_SaveProfile(benchmark::State& state) {
  std::string path = WriteProfile(static_cast<int>(state.range(0)));
  jorv_clear_config();
  jorv_load_config_file(path.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(jorv_save_user_profile(path.c_str()));
  jorv_clear_config();
  std::remove(path.c_str());
  rmdir(path.substr(0, path.rfind('/')).c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SaveProfile)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
