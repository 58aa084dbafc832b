// The ground of a small fixed world painted headless in 16-bit and 8-bit
// pixels at several zooms and rotations, compared exactly with reviewed
// references in tests/render/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "tests/render/map_draw_fixture.h"
#include "platform/backend/backend_null.h"
#include "ui/ui_manager.h"

#include "engine/display_colours.h"
#include "render/caches/visibility.h"
#include "engine/draw_bounds.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/raster.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "sim/clock/game_tick.h"
#include "tests/support/font_pack.h"
#include "tests/support/main_view.h"
#include "tests/engine/image_fixture.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/map/rotation_images.h"
#include "world/map/map_cell.h"
#include "world/state/selections.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/tile_overlay.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"
#include "world/towns/territory_borders.h"
#include "world/track/track_build.h"
#include "tests/world/track/track_world.h"

namespace {

constexpr int kCitySymbols = 18;  // the shared image sets of the towns' editor symbols, by rotation
constexpr int kBridgeSets[] = {39, 50, 54};  // bridge ends, spans and span ends

class GroundPictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;  // map views load their label fonts by zoom
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::GroundArt::Prepare();
    SetRandomSeed(12345);
    MakeWorld(50, 50);
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;  // zoom 3 untextured, zoom 2 far
    BuildWorld();
  }
  void TearDown() override {
    art_.Release();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  // Made as the map editor and the track tool make a world, around the
  // middle that the views show: terrain classes in blocks, a hill raised by
  // the height brush, a lake with its beaches, a river running out of it, a
  // border between two territories and a company's track.
  void BuildWorld() {
    static const int kClasses[5][5] = {
        {1, 2, 3, 4, 7}, {2, 3, 12, 1, 5}, {3, 4, 1, 2, 6}, {13, 1, 2, 3, 14}, {4, 15, 3, 16, 2}};
    for (int32_t by = 0; by < 5; ++by)
      for (int32_t bx = 0; bx < 5; ++bx)
        RandomizeTerrainVariants(bx * 10, by * 10, 10, 10, kClasses[by][bx], 0, 0, 1, 0, 1);
    HeightBrush(8, 12, 0, 6, 40);
    HeightBrush(8, 12, 0, 3, 30);
    RandomizeTerrainVariants(15, 13, 7, 6, kTerrainWater, 0, 0, 1, 0, 1);
    HeightBrush(18, 15, 0, 3, -4);  // a shallow dip under the lake
    FixShoreTilesRect(0, 0, 49, 49);
    AutoTileTerrainRect(0, 0, 50, 50);
    for (int32_t y = 18; y < 50; ++y) SetTileRiver(18, y, 1, y == 49);
    Territory* west = GetTerritory(AddTerritory());
    Territory* east = GetTerritory(AddTerritory());
    east->main = west->main = 1;
    PaintTerritoryRect(0, 0, 50, 50, static_cast<int32_t>(east->id));
    PaintTerritoryRect(0, 0, 15, 50, static_cast<int32_t>(west->id));
    ResetRouteSearchSettings();
    const int32_t company = static_cast<int32_t>(TrackWorld::AddCompany(true));
    GetCompany(company)->balance[0] = 1e8;
    // A line along row 21 bridging the river, a branch over the hill and a
    // double line to the south.
    struct Route {
      int32_t x0, y0, x1, y1, single, bridge;
    } const kRoutes[] = {{2, 21, 16, 21, 1, 0}, {16, 21, 20, 21, 1, 1}, {20, 21, 47, 21, 1, 0},
                         {6, 21, 8, 6, 1, 0},   {12, 24, 16, 40, 0, 0}};
    for (const Route& r : kRoutes)
      ASSERT_EQ(BuildTrack(company, r.x0, r.y0, r.x1, r.y1, -1, -1, 0, r.single, 0, r.bridge), 1) << r.x0 << "," << r.y0;
    InvalidateMapRect(0, 0, 49, 49);
  }

  // animatedTick >= 0: the water of the animated style, animated, at that tick.
  void Paint(const char* format, uint32_t code, int zoom, int rotation, bool lowDetail = false, int animatedTick = -1,
             const char* suffix = "") {
    cdv_test::UseFormat(code);
    if (code == kFormatPalette) cdv_test::UseKitPalette();
    ASSERT_TRUE(art_.Load(code == kFormatPalette, animatedTick >= 0));
    if (animatedTick >= 0) {
      settings_.words[4] = 3;
      settings_.words[14] = 1;
      MapAnimationTick = static_cast<uint32_t>(animatedTick);
    }
    cdv_test::OwnedBitmap bitmap(320, 200, code == kFormatPalette);
    // The moving picture paints the main view; the others a view of their own.
    std::unique_ptr<cdv_test::MainView> main;
    MapView own{};
    if (lowDetail) main.reset(new cdv_test::MainView(320, 200));
    MapView& view = main ? *main->view() : own;
    view = MapView{};
    view.zoom = 5;
    view.rotation = 0;
    view.width = 320;
    view.height = 200;
    MapViewCreate(&view);
    settings_.words[12] = lowDetail ? 1 : 0;
    NullBackendSetTicks(5000);
    RotateViewTo(&view, rotation);
    ZoomViewTo(&view, zoom);
    // Centre the middle of the map.
    int32_t cx, cy;
    VertexScreenPos(rotation, 16, 20, 0, 0, &cx, &cy);
    ScrollViewTo(&view, (cx >> (7 - zoom)) - 160, (cy >> (7 - zoom)) - 100);
    MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, 49, 49);
    MapViewDestroy(&view);
    main.reset();
    char name[64];
    std::snprintf(name, sizeof name, "ground_z%d_r%d_%s%s%s%s", zoom, rotation, format, lowDetail ? "_moving" : "",
                  animatedTick >= 0 ? "_animated" : "", suffix);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  cdv_test::GroundArt art_;
};

TEST_F(GroundPictures, ZoomsAndRotationsIn16Bit) {
  for (int zoom : {7, 5, 3})
    for (int r = 0; r < 4; ++r) Paint("rgb565", kFormatRgb565, zoom, r);
}

TEST_F(GroundPictures, ZoomsIn8Bit) {
  for (int zoom : {7, 5, 3}) Paint("8bit", kFormatPalette, zoom, 1);
}

// The animated water style between its first frames: the lake's water and
// the beaches over its edge.
TEST_F(GroundPictures, AnimatedWaterAtALaterTick) {
  Paint("rgb565", kFormatRgb565, 5, 0, false, 21);
  MapAnimationTick = 0;
}

TEST_F(GroundPictures, FarAndLowDetailWhileMoving) {
  Paint("rgb565", kFormatRgb565, 2, 0);
  Paint("8bit", kFormatPalette, 2, 0);
  Paint("rgb565", kFormatRgb565, 6, 0, true);
}

// With track shown at every zoom and the ground filled flat far out (the
// fastest machines' detail) the farthest views still draw the lines: the
// track pictures' small frames keep the bed in the texels sampled there.
TEST_F(GroundPictures, TrackAtTheFarZooms) {
  settings_.words[7] = settings_.words[13] = 5;
  for (int zoom : {2, 3}) Paint("rgb565", kFormatRgb565, zoom, 0, false, -1, "_track");
  Paint("rgb565", kFormatRgb565, 2, 1, false, -1, "_track");
}

// Far out a tile with no drawn overlay is drawn straight as its grid lines,
// gathered before the walk or read as the walk reaches it: every far paint
// equals the general fill's, on the fixed world and on it
// made steep, lit and highlighted at random, in both depths, at zooms 2 to
// 4 in every rotation, with and without the diagonal and smooth light, over
// the whole bitmap, past its edges and inside a smaller clip.
TEST_F(GroundPictures, FarGridTilesDrawAsTheGeneralFill) {
  std::mt19937 rng(830316);
  std::vector<uint8_t> highlight(50 * 50);
  uint8_t* highlightBuffer = highlight.data();
  for (int scene = 0; scene < 4; ++scene) {
    if (scene > 0) {
      // Steep random heights; then random lights, cell shades and uniform
      // shade flags over what the terrain pass made of them; a random
      // highlight.
      for (int32_t i = 0; i < 51 * 51; ++i)
        g_VertexHeights[i].height = static_cast<int16_t>(static_cast<int>(rng() % 766) - 255);
      InvalidateMapRect(0, 0, 49, 49);
      FlushDirtyTerrain();
      for (int32_t i = 0; i < 51 * 51; ++i) g_VertexHeights[i].shade = static_cast<uint8_t>(rng() % 48);
      for (int32_t i = 0; i < 50 * 50; ++i) {
        MapCell* c = &g_MapCells[i];
        c->shade = static_cast<uint8_t>(rng() % 40);
        c->b6 = static_cast<uint8_t>(rng() % 4 == 0 ? c->b6 ^ 0x20 : c->b6);
        highlight[i] = static_cast<uint8_t>(static_cast<int>(rng() % 17) - 8);
      }
      g_RasterHighlight = scene == 3 ? &highlightBuffer : nullptr;
    }
    for (uint32_t code : {kFormatRgb565, kFormatPalette}) {
      const bool eight = code == kFormatPalette;
      cdv_test::UseFormat(code);
      if (eight) cdv_test::UseKitPalette();
      ASSERT_TRUE(art_.Load(eight));
      for (int zoom = 2; zoom <= 4; ++zoom)
        for (int rotation = 0; rotation < 4; ++rotation) {
          const int shift = 7 - zoom;
          settings_.words[3] = settings_.words[13] = 1;  // far below zoom 6
          settings_.words[2] = rng() % 2 ? shift : 0;     // smooth light or flat
          settings_.words[7] = rng() % 2 ? shift : 0;     // track layers shown or hidden
          settings_.words[16] = rng() % 2;                // diagonals
          MapView view{};
          view.zoom = 5, view.width = 300, view.height = 200;
          MapViewCreate(&view);
          RotateViewTo(&view, rotation);
          ZoomViewTo(&view, zoom);
          int32_t cx, cy;
          VertexScreenPos(rotation, 10 + static_cast<int32_t>(rng() % 30), 10 + static_cast<int32_t>(rng() % 30), 0, 0,
                          &cx, &cy);
          ScrollViewTo(&view, (cx >> shift) - 150, (cy >> shift) - 100);
          // The view at the bitmap's corner, partly past its edges, or
          // inside it with the draw bounds as a smaller clip.
          const int place = static_cast<int>(rng() % 3);
          const int sx = place == 1 ? -40 : place == 2 ? 10 : 0, sy = place == 1 ? 30 : place == 2 ? 5 : 0;
          cdv_test::OwnedBitmap direct(280, 220, eight), general(280, 220, eight);
          for (int i = 0; i < 280 * 220; ++i) {
            const uint32_t v = eight ? rng() % 256 : rng() & 0xFFFF;
            direct.Set(i % 280, i / 280, v);
            general.Set(i % 280, i / 280, v);
          }
          const std::string at = "scene " + std::to_string(scene) + (eight ? " 8-bit" : " 16-bit") + " zoom " +
                                 std::to_string(zoom) + " rotation " + std::to_string(rotation) + " place " +
                                 std::to_string(place);
          // Gathered before the walk, read tile by tile in the walk, and the
          // general fill.
          cdv_test::OwnedBitmap walked(280, 220, eight);
          std::memcpy(walked.b.pixels, direct.b.pixels, eight ? 280 * 220 : 280 * 220 * 2);
          for (int way = 0; way < 3; ++way) {
            g_PaintFarGather = way == 0;
            g_RasterFarDirect = way < 2;
            if (place == 2) {
              ClipMode = 1;
              DrawBounds = {40, 30, 230, 170};
            }
            MapViewPaint(&view, way == 0 ? &direct.b : way == 1 ? &walked.b : &general.b, sx, sy, 0, 0, 49, 49);
            ClipMode = 0;
            ResetDirtyRect();
          }
          g_RasterFarDirect = g_PaintFarGather = true;
          MapViewDestroy(&view);
          ASSERT_TRUE(g_PaintSwitches.far_mode) << at;
          for (int i = 0; i < 280 * 220; ++i) {
            ASSERT_EQ(direct.At(i % 280, i / 280), general.At(i % 280, i / 280)) << at << " at " << i % 280 << ","
                                                                                  << i / 280;
            ASSERT_EQ(walked.At(i % 280, i / 280), general.At(i % 280, i / 280)) << at << " walked, at " << i % 280
                                                                                  << "," << i / 280;
          }
        }
    }
  }
  g_RasterHighlight = nullptr;
}

// The far paint gathers what its tiles need afresh each time: a view painted
// again and again while the map changes under it (heights, terrain, lights,
// highlight, overlays, bridges, towns, switches) and while it scrolls draws
// each time as the general fill, in both depths and every rotation. The
// towns show their editor symbols, queued among the tiles' lines.
TEST_F(GroundPictures, FarPaintsBetweenMapEditsDrawAsTheGeneralFill) {
  std::mt19937 rng(83031601);
  g_MapEditorFlag = 1;
  std::vector<uint8_t> highlight(50 * 50, 0);
  uint8_t* highlightBuffer = highlight.data();
  auto any = [&rng](int n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  // A few of each change the gathered records read, at random places.
  auto edit = [&] {
    for (int i = 0; i < 12; ++i) {
      const int32_t x = any(51), y = any(51);
      g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(any(766) - 255);
      InvalidateMapRect(x - 1, y - 1, x, y);
    }
    FlushDirtyTerrain();
    for (int i = 0; i < 40; ++i) {
      const int32_t x = any(50), y = any(50);
      MapCell* c = MapCellAt(x, y);
      switch (any(9)) {
        case 0: {
          const int type = any(kTerrainTypeCount);
          c->b0 = static_cast<uint8_t>(type >> 2);
          c->b1 = static_cast<uint8_t>((c->b1 & 0x3F) | ((type & 3) << 6));
          break;
        }
        case 1:
          c->shade = static_cast<uint8_t>(any(40));
          c->b6 ^= 0x20;
          break;
        case 2:
          g_VertexHeights[MapVertexIndex(x, y)].shade = static_cast<uint8_t>(any(48));
          break;
        case 3:
          highlight[static_cast<size_t>(y * 50 + x)] = static_cast<uint8_t>(any(17) - 8);
          break;
        case 4:
          TileOverlayAdd(x, y, MakeTileOverlay(any(12), any(2) ? 4 : 0, any(2) ? 4 : 2));
          break;
        case 5:
          TileOverlayRemoveLayer(x, y, any(8), any(2));
          break;
        case 6:
          c->b2 ^= 0x80;
          c->b3 ^= any(2) ? 0x40 : 0;
          break;
        case 7:
          // Trees of some density.
          c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | (1 + any(9)));
          c->b3 = static_cast<uint8_t>((c->b3 & 0xE0) | (1 + any(31)));
          c->b6 |= kCellFeature;
          break;
        default:
          CityCreateAt(x, y);
          break;
      }
    }
  };
  for (uint32_t code : {kFormatRgb565, kFormatPalette}) {
    const bool eight = code == kFormatPalette;
    cdv_test::UseFormat(code);
    if (eight) cdv_test::UseKitPalette();
    ASSERT_TRUE(art_.Load(eight));
    cdv_test::SpriteArt sprites;
    for (int r = 0; r < 4; ++r)
      g_SharedImages[kCitySymbols + r].images = sprites.Add({cdv_test::SpriteBox(96, 64, ArtColour(5 + r, 8))});
    for (int set : kBridgeSets) g_SharedImages[set].images = sprites.Add(ArtSharedSprites(set));
    ASSERT_TRUE(sprites.LoadFeatureSets());
    for (int rotation = 0; rotation < 4; ++rotation) {
      const int zoom = 2 + any(3), shift = 7 - zoom;
      settings_.words[3] = settings_.words[13] = 1;  // far below zoom 6
      MapView view{};
      view.zoom = 5, view.width = 300, view.height = 200;
      MapViewCreate(&view);
      RotateViewTo(&view, rotation);
      ZoomViewTo(&view, zoom);
      cdv_test::OwnedBitmap gathered(280, 220, eight), general(280, 220, eight);
      for (int round = 0; round < 8; ++round) {
        if (round > 0) edit();
        if (round % 3 == 0) {
          int32_t cx, cy;
          VertexScreenPos(rotation, 10 + any(30), 10 + any(30), 0, 0, &cx, &cy);
          ScrollViewTo(&view, (cx >> shift) - 150, (cy >> shift) - 100);
        }
        settings_.words[2] = any(2) ? shift : 0;   // smooth light or flat
        settings_.words[5] = any(2) ? shift : 0;   // ground features
        settings_.words[7] = any(2) ? shift : 0;   // track layers
        settings_.words[16] = any(2);              // diagonals
        settings_.words[30] = any(2);              // grade labels
        settings_.words[11] = any(2) ? shift : 0;  // labels drawn
        g_RasterHighlight = any(2) ? &highlightBuffer : nullptr;
        for (bool gather : {true, false}) {
          g_RasterFarDirect = gather;
          MapViewPaint(&view, gather ? &gathered.b : &general.b, 0, 0, 0, 0, 49, 49);
        }
        g_RasterFarDirect = true;
        ASSERT_TRUE(g_PaintSwitches.far_mode);
        const std::string at = std::string(eight ? "8-bit" : "16-bit") + " rotation " + std::to_string(rotation) +
                               " zoom " + std::to_string(zoom) + " round " + std::to_string(round);
        for (int i = 0; i < 280 * 220; ++i)
          ASSERT_EQ(gathered.At(i % 280, i / 280), general.At(i % 280, i / 280))
              << at << " at " << i % 280 << "," << i / 280;
      }
      MapViewDestroy(&view);
    }
    for (int r = 0; r < 4; ++r) g_SharedImages[kCitySymbols + r].images = nullptr;
    for (int set : kBridgeSets) g_SharedImages[set].images = nullptr;
  }
  g_RasterHighlight = nullptr;
  g_MapEditorFlag = 0;
  MapViewOverlayFontsRelease();
}

// The engine repaints only the dirty rectangles of the screen: a paint
// clipped to any rectangle draws there exactly what a paint of the whole
// view draws, and nothing outside it, whatever the target held before. The
// views centre each corner of the map in every rotation, at zooms far to
// near, in both depths, on the fixed world and on it made steep; the
// rectangles cut the front walls and their seams with the ground at the
// corners, along the walls and at their ends.
TEST_F(GroundPictures, RepaintsOfPartsDrawAsTheWholePaint) {
  std::mt19937 rng(2612);
  // Rectangles about the corner's point, clipped to the view; the first is
  // the whole view.
  struct Cut {
    int x0, y0, x1, y1;
  };
  static const Cut kCuts[] = {{-999, -999, 999, 999}, {-60, -40, 59, 39}, {-150, -90, -20, -5}, {20, -90, 150, -5},
                              {-150, -5, -20, 90},    {20, -5, 150, 90},  {-3, -100, 2, 99},    {-160, -2, 159, 2},
                              {-101, -37, -40, 13},   {41, -23, 97, 31},  {0, 0, 0, 0},         {-1, 1, 1, 3}};
  constexpr int kW = 320, kH = 200;
  // What the targets held before: two unlike fills of noise.
  std::vector<uint8_t> noise[2];
  for (auto& n : noise) {
    n.resize(kW * kH * 2);
    for (uint8_t& b : n) b = static_cast<uint8_t>(rng());
  }
  for (int scene = 0; scene < 2; ++scene) {
    if (scene == 1) {
      for (int32_t i = 0; i < 51 * 51; ++i)
        g_VertexHeights[i].height = static_cast<int16_t>(static_cast<int>(rng() % 766) - 255);
      InvalidateMapRect(0, 0, 49, 49);
    }
    for (uint32_t code : {kFormatRgb565, kFormatPalette}) {
      const bool eight = code == kFormatPalette;
      const size_t pixelSize = eight ? 1 : 2;
      cdv_test::UseFormat(code);
      if (eight) cdv_test::UseKitPalette();
      ASSERT_TRUE(art_.Load(eight));
      for (int zoom : {2, 3, 4, 5, 7})
        for (int rotation = 0; rotation < 4; ++rotation)
          for (int corner = 0; corner < 4; ++corner) {
            const int shift = 7 - zoom;
            MapView view{};
            view.zoom = 5, view.width = kW, view.height = kH;
            MapViewCreate(&view);
            RotateViewTo(&view, rotation);
            ZoomViewTo(&view, zoom);
            int32_t cx, cy;
            VertexScreenPos(rotation, corner == 1 || corner == 2 ? 49 : 0, corner >= 2 ? 49 : 0, 0,
                            (corner - rotation + 4) & 3, &cx, &cy);
            ScrollViewTo(&view, (cx >> shift) - kW / 2, (cy >> shift) - kH / 2);
            const int px = (cx >> shift) - view.origin_x, py = (cy >> shift) - view.origin_y;
            cdv_test::OwnedBitmap whole(kW, kH, eight), part(kW, kH, eight);
            std::memcpy(whole.b.pixels, noise[0].data(), kW * kH * pixelSize);
            MapViewPaint(&view, &whole.b, 0, 0, 0, 0, 49, 49);
            for (const Cut& c : kCuts) {
              const int x0 = std::max(px + c.x0, 0), y0 = std::max(py + c.y0, 0);
              const int x1 = std::min(px + c.x1, kW - 1), y1 = std::min(py + c.y1, kH - 1);
              if (x0 > x1 || y0 > y1) continue;
              std::memcpy(part.b.pixels, noise[1].data(), kW * kH * pixelSize);
              ClipMode = 1;
              DrawBounds = {x0, y0, x1, y1};
              MapViewPaint(&view, &part.b, 0, 0, 0, 0, 49, 49);
              ClipMode = 0;
              ResetDirtyRect();
              // Inside: the whole paint's pixels; outside: the noise as it was.
              const auto* got = static_cast<const uint8_t*>(part.b.pixels);
              const auto* full = static_cast<const uint8_t*>(whole.b.pixels);
              for (int i = 0; i < kW * kH; i += kW) {
                const int y = i / kW;
                // The row in three runs: left of the rectangle, in it, right of it.
                const int runs[4] = {0, y >= y0 && y <= y1 ? x0 : kW, y >= y0 && y <= y1 ? x1 + 1 : kW, kW};
                for (int k = 0; k < 3; ++k) {
                  const size_t from = (i + runs[k]) * pixelSize, size = (runs[k + 1] - runs[k]) * pixelSize;
                  const uint8_t* want = (k == 1 ? full : noise[1].data()) + from;
                  if (!size || std::memcmp(got + from, want, size) == 0) continue;
                  size_t b = 0;
                  while (got[from + b] == want[b]) ++b;
                  FAIL() << "scene " << scene << (eight ? " 8-bit" : " 16-bit") << " zoom " << zoom << " rotation "
                         << rotation << " corner " << corner << " rectangle " << x0 << "," << y0 << "-" << x1 << ","
                         << y1 << (k == 1 ? ": at " : ": outside, at ") << runs[k] + b / pixelSize << "," << y;
                }
              }
            }
            MapViewDestroy(&view);
          }
    }
  }
}

}  // namespace
