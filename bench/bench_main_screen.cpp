// The main screen's hot paths: a drag of the track tool over 100 and 400
// cells (each step a dry run of the route with its preview), and the map
// pick under the pointer at zooms 7 and 3 against a full paint of the same
// view: the pick draws the view clipped to one pixel, so its paint culls to
// the cells around it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "platform/core/random.h"
#include "render/map_view.h"
#include "render/tile_screen.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "screens/main/object_pick.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/track_laying.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/font_pack.h"
#include "tests/support/ground_art.h"
#include "tests/support/main_view.h"
#include "tests/support/static_world_tables.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "world/map/map_grid.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"
#include "world/track/track_build.h"

namespace {

GameSettings g_Settings;

// A flat 500 x 500 world built by the map editor (company 0 builds), the
// kit's ground art and fonts, and the 1024 x 508 main view in a
// window of the window list.
struct ScreenWorld {
  ScreenWorld() {
    cdv_test::GroundArt::Prepare();
    StaticTablesForWorld();
    SetRandomSeed(777);
    WorldNew(kMapMaxSize, kMapMaxSize);
    std::memset(&g_Settings, 0, sizeof g_Settings);
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) g_Settings.words[w] = 3;
    g_Settings.words[13] = 4;
    g_GameSettings = &g_Settings;
    g_MapEditorFlag = 1;
    g_CurrentCompanyId = 0;
    cdv_test::UseFormat(kFormatRgb565);
    art.Load(false);
    BitmapFreePixels(&ScreenBitmap);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    g_UiGameHooks.viewPaint = MapViewPaint;
    g_UiGameHooks.viewCreate = MapViewCreate;
    g_UiGameHooks.viewDestroy = MapViewDestroy;
    g_UiGameHooks.screenToTile = ScreenToTile;
    g_UiGameHooks.tileToScreen = TileToScreen;
    view = new cdv_test::MainView(1024, 508);
  }
  // The view at the zoom, centred on cell (x, y), painted once (the pick
  // of cells reads the last paint).
  MapView* Show(int zoom, int32_t x, int32_t y) {
    MapView* v = view->view();
    ZoomViewTo(v, zoom);
    int fx = 0, fy = 0;
    TileToScreen(v, x, y, 32, 32, &fx, &fy);
    ScrollViewTo(v, (fx >> (7 - zoom)) - 512, (fy >> (7 - zoom)) - 254);
    view->control()->Draw();
    return v;
  }
  // The screen point of the middle of a cell.
  void Point(int32_t x, int32_t y, int* sx, int* sy) {
    MapView* v = view->view();
    int fx = 0, fy = 0;
    TileToScreen(v, x, y, 32, 32, &fx, &fy);
    *sx = (fx >> (7 - v->zoom)) - v->origin_x;
    *sy = (fy >> (7 - v->zoom)) - v->origin_y;
  }
  cdv_test::FontPack fonts;  // the views' label fonts
  cdv_test::GroundArt art;
  cdv_test::MainView* view = nullptr;
};

ScreenWorld& World() {
  static ScreenWorld world;
  return world;
}

void BM_DragTrackLine(benchmark::State& state) {
  const int32_t cells = static_cast<int32_t>(state.range(0));
  ScreenWorld& w = World();
  const int32_t x0 = (kMapMaxSize - cells) / 2, y = 250;
  w.Show(2, x0 + cells / 2, y);
  BuildToolMode = kTrackToolMode;
  BuildToolParams[3] = 0;
  TrackDragActive = 1;
  TrackDrag.anchorX = x0, TrackDrag.anchorY = y, TrackDrag.anchorDir = 2;
  TrackDrag.endX = -1;
  UiMessage ends[2]{};
  for (int k = 0; k < 2; ++k) {
    ends[k].code = 6;
    w.Point(x0 + cells - k, y, &ends[k].x, &ends[k].y);
  }
  int64_t valid = 0, k = 0;
  for (auto _ : state) {
    DragTrackLine(&ends[k++ & 1]);
    valid += g_TrackRouteValid;
  }
  state.counters["routes"] = benchmark::Counter(static_cast<double>(valid), benchmark::Counter::kAvgIterations);
  ClearTrackPreview(0, 1);
  TrackDragActive = 0;
  BuildToolMode = 0;
}
BENCHMARK(BM_DragTrackLine)->ArgName("cells")->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_PickObjectAt(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  ScreenWorld& w = World();
  w.Show(zoom, 250, 230);
  UiMessage msg{};
  msg.code = 2;
  w.Point(250, 230, &msg.x, &msg.y);
  for (auto _ : state) {
    PickObjectAt(&msg, 250, 230);
    benchmark::DoNotOptimize(g_PickResult);
  }
}
BENCHMARK(BM_PickObjectAt)->ArgName("zoom")->Arg(7)->Arg(3)->Unit(benchmark::kMicrosecond);

// What the pick would cost without the clip: the whole view painted.
void BM_FullPaint(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  ScreenWorld& w = World();
  w.Show(zoom, 250, 230);
  for (auto _ : state) {
    w.view->control()->Draw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullPaint)->ArgName("zoom")->Arg(7)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
