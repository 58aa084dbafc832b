// The main screen's frame on the game-days world (500 x 500, 36 companies,
// 1,000 trains), 1024 x 768 RGB565, at the fastest speed: one whole frame of
// the game's loop (the world step, the measure passes, the map paint of the
// main view at zoom 7 with its trains and stations, the panels and the
// dirty-rectangle present); and a full-screen paint of the same world at
// every zoom.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/game_days_world.h"
#include "engine/display_colours.h"
#include "bench/paint_loop.h"
#include "engine/draw/bitmap.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "render/map_view.h"
#include "screens/main/view_handlers.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "render/views/map_view_list.h"
#include "screens/main/main_screen.h"
#include "screens/main/status_bar.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/game_tick.h"
#include "tests/engine/draw_fixture.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/ground_art.h"
#include "tests/support/headless_game.h"
#include "tools/lib/kit_names.h"
#include "tools/lib/lng_writer.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/state/game_state.h"

namespace {

// What the frame draws beyond the main window: the trains, stations and
// houses of rotation 0, the shared sprites, the logos and the side panel.
std::vector<std::string> FrameItems() {
  std::vector<std::string> items = cdv_test::MainWindowItems();
  for (const KitVehicleSet& v : KitVehicleSets())
    if (v.rotation == 0) items.push_back(v.name);
  for (const KitBuildingSet& b : KitBuildingSets())
    if (b.rotation == 0 && !b.lowDetail) items.push_back(b.name);
  for (const auto& s : KitSharedImages()) items.push_back(s.second);
  for (const std::string& l : KitLogoSets()) items.push_back(l);
  for (const char* n : {"side06_5.imb", "mwlist.imb", "speed.imb", "mwmisc.imb"}) items.push_back(n);
  return items;
}

// The running UI of the tests on the null backend, the kit's English texts,
// the game-days world under the main screen, its main view at zoom 7 over
// the first rows of lines, the game at its fastest speed.
struct FrameStage {
  std::unique_ptr<cdv_test::HeadlessUi> ui;
  std::unique_ptr<cdv_bench::BenchWorld> world;
  cdv_test::GroundArt art;
  GameSettings settings{};
  std::string failure;
  uint32_t now = 0;     // the null backend's real time
  int64_t played = 0;   // frames played since the world was built
  // The player closes every box the game opens (news, offers: declined).
  std::unique_ptr<cdv_test::PlayerScript> player;

  FrameStage() {
    cdv_test::GroundArt::Prepare();
    ui = std::make_unique<cdv_test::HeadlessUi>(FrameItems());
    player = std::make_unique<cdv_test::PlayerScript>();
    player->AnswerEveryBox([](const std::string&) { return 103; });
    std::string lng, error;
    LngFormat(DatagenLanguageTexts(), "", &lng, &error);
    FreeLanguage();
    g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
    InstallMapViewHooks();
    CurrentViewId = 253;
    world = std::make_unique<cdv_bench::BenchWorld>(500, 1000, 36);
    if (!world->failure.empty()) {
      failure = world->failure;
      return;
    }
    // The map's detail settings as a player has them (the world set its own).
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) settings.words[w] = 3;
    settings.words[13] = 4;
    g_GameSettings = &settings;
    art.Load(false);
    InGameFlag = 1;
    TipOrHintShown = 1;
    g_UiGameHooks.displayKeys = MainScreenInputFirst;
    SetScreen(1, 1);
    MapView* v = MainView();
    if (!v) {
      failure = "no main view";
      return;
    }
    RotateViewTo(v, 0);
    ZoomViewTo(v, 7);
    CentreOn(v, 30, 24);
    g_GameState.game_speed = 10;
    g_GameState.world_running = 1;
    UiInvalidateScreen();
    UiUpdateScreen(1, 0);
    now = BackendGetTicks();
  }
  static MapView* MainView() {
    int32_t* data = FindGameViewData();
    return data ? MapViewOfData(data) : nullptr;
  }
  static void CentreOn(MapView* v, int32_t x, int32_t y) {
    int fx = 0, fy = 0;
    TileToScreen(v, x, y, 32, 32, &fx, &fy);
    const int shift = 7 - v->zoom;
    ScrollViewTo(v, (fx >> shift) - v->width / 2, (fy >> shift) - v->height / 2);
  }
};

// The timed frame on its own, so that an instruction count (valgrind
// --tool=callgrind --toggle-collect='*FrameOnce*') takes in the loop and
// nothing of the set-up.
[[gnu::noinline]] void FrameOnce(uint32_t now) {
  NullBackendSetTicks(now);
  GameTick();
}

// Made inside main on the first call, and kept to the end of the program.
FrameStage& Stage() {
  static FrameStage* stage = new FrameStage;
  return *stage;
}

// One game year of frames at the fastest speed, each stepping the world.
constexpr int64_t kYearFrames = 91;

// Frames of `ms` each from the stage's real time, counted.
void PlayFrames(FrameStage& s, int64_t frames, uint32_t ms) {
  for (int64_t i = 0; i < frames; ++i) FrameOnce(s.now += ms);
  s.played += frames;
}

// A full 1024 x 768 repaint of the world at each zoom, centred on the lines:
// as built, and played (after its first year of frames, which also shows
// the smoke of the trains in it).
void BM_GameDaysWorldPaint(benchmark::State& state) {
  FrameStage& s = Stage();
  if (!s.failure.empty()) return state.SkipWithError(s.failure.c_str());
  const int zoom = static_cast<int>(state.range(0));
  if (state.range(1) && s.played < kYearFrames) PlayFrames(s, kYearFrames - s.played, 101);
  cdv_test::OwnedBitmap bitmap(1024, 768, false);
  MapView view{};
  view.zoom = 5, view.width = 1024, view.height = 768;
  MapViewCreate(&view);
  ZoomViewTo(&view, zoom);
  int32_t cx, cy;
  VertexScreenPos(0, 60, 60, 0, 0, &cx, &cy);
  ScrollViewTo(&view, (cx >> (7 - zoom)) - 512, (cy >> (7 - zoom)) - 384);
  MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, kMapMaxSize - 1, kMapMaxSize - 1);
  cdv_bench::PaintLoop(state, &view, &bitmap.b);
  MapViewDestroy(&view);
}
BENCHMARK(BM_GameDaysWorldPaint)
    ->ArgNames({"zoom", "played"})
    ->ArgsProduct({benchmark::CreateDenseRange(2, 7, 1), {0}})
    ->Unit(benchmark::kMillisecond);

// One frame of the loop (the idle message's GameTick) every `ms` of real
// time: at 101 ms every frame steps the world (the first year of the world
// as built, so that every run plays the same frames); at 17 ms (60 Hz), in
// the second year, one frame in six does. The world ages as it plays: a
// fixed count of frames keeps the figures comparable.
void BM_MainScreenFrame(benchmark::State& state) {
  FrameStage& s = Stage();
  if (!s.failure.empty()) return state.SkipWithError(s.failure.c_str());
  const uint32_t ms = static_cast<uint32_t>(state.range(0));
  if (ms != 101 && s.played < kYearFrames) PlayFrames(s, kYearFrames - s.played, 101);
  const uint32_t day0 = g_GameState.clock / kMinutesPerDay;
  const size_t boxes0 = s.player->boxes().size();
  for (auto _ : state) FrameOnce(s.now += ms);
  s.played += state.iterations();
  state.counters["boxes"] = static_cast<double>(s.player->boxes().size() - boxes0);
  state.counters["days"] =
      benchmark::Counter(static_cast<double>(g_GameState.clock / kMinutesPerDay - day0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainScreenFrame)->ArgName("ms")->Arg(101)->Iterations(kYearFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreenFrame)->ArgName("ms")->Arg(17)->Iterations(6 * kYearFrames)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GameDaysWorldPaint)
    ->ArgNames({"zoom", "played"})
    ->ArgsProduct({benchmark::CreateDenseRange(2, 7, 1), {1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
