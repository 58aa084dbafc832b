// A small world for the overview and route maps: a 64 x 50 map of three land
// classes and a lake, a river, ground flags, track of the local company and
// of another (part electrified, part passed), towns and an area, stations of
// both companies, and a train with a route of stations and a waypoint; the
// mini maps 269 and 703 in a window of a screen bitmap in the chosen depth,
// noise tiles from flat colours made per class, and the data kit's route-map
// symbols.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "render/render_cache.h"
#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "render/overview/overview_map.h"
#include "render/route_map/route_map.h"
#include "sim/stations/station.h"
#include "sim/trains/route_stop.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/game_dirs.h"
#include "tests/support/main_view.h"
#include "tests/support/stand_in_items.h"
#include "tests/support/sprite_art.h"
#include "tests/support/static_world_tables.h"
#include "tests/ui/ui_test_support.h"
#include "engine/text/font_table.h"
#include "platform/core/pack.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/datagen.h"
#include "tools/lib/pack_writer.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/mini_map.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace cdv_test {

constexpr int32_t kWorldW = 64, kWorldH = 50;
constexpr int32_t kOwnCompany = 1, kOtherCompany = 2;

// The main view's cells as the overview frames them: view pixels to cells
// 1:8 across, 1:16 down, from the view's origin.
inline int MainViewScreenToTile(MapView* v, int x, int y, int* cx, int* cy, int) {
  const int32_t* d = reinterpret_cast<const int32_t*>(v);
  *cx = (x + d[kViewWordOriginX]) / 8 + (y + d[kViewWordOriginY]) / 16;
  *cy = (y + d[kViewWordOriginY]) / 16 - (x + d[kViewWordOriginX]) / 16 + 20;
  return 1;
}

// The main pack by names only, with the real glyph sets and colour tables:
// labels draw through the glyphs' colour tables.
class LabelPack {
 public:
  LabelPack() {
    std::vector<PackWriterItem> items = StandInMainPackItems();
    auto put = [&](const PackWriterItem& item) {
      for (PackWriterItem& i : items)
        if (i.id == item.id) {
          i = item;
          return;
        }
      items.push_back(item);
    };
    for (int n = 1; n < kFontCount; ++n) put(PackWriterNamed(kFontMetrics[n].glyphSet, ArtFontGlyphSet(n)));
    for (const DatagenEntry& e : DatagenCatalogue())
      if (e.kind == DatagenKind::kColourTable) put(PackWriterNamed(e.name, e.build()));
    PackWriterSave(dirs_.Data() + "/data/cdv.pk2", items);
    PackOpenAll();
  }
  ~LabelPack() { PackCloseAll(); }
  LabelPack(const LabelPack&) = delete;
  LabelPack& operator=(const LabelPack&) = delete;

 private:
  GameDirs dirs_;
};

class MiniMapWorld : public ui_test::UiTest {
 protected:
  LabelPack pack_;  // the route map's labels use font 2
  void SetUp() override {
    UiTest::SetUp();
    MeasureMode = ClipMode = AnimationPass = 0;
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(kWorldW, kWorldH));
    g_CurrentCompanyId = kOwnCompany;
    RouteMapReset();
    BuildWorld();
    UseDepth(kFormatRgb565);
  }
  void TearDown() override {
    main_view_.reset();
    for (int i : {kRouteMapStationSymbols, kRouteMapTrainSymbols, kRouteMapDragFrames}) g_SharedImages[i].images = nullptr;
    sprites_.Release();
    std::memset(FileHeaderBlock() + kHeaderHighlightPassedTrack, 0, 2);
    FileHeaderBlock()[kHeaderTerritoryMode] = 0;
    RouteMapReset();
    g_CurrentCompanyId = -1;
    g_SelectedTrainId = 0;
    InputModifiers = 0;
    WorldClear();
    DisplayColoursFree();
    UiTest::TearDown();
    UseFormat(kFormatRgb565);
    MeasureMode = ClipMode = 0;
    ResetDirtyRect();
  }

  // The screen, colours, noise and symbols of a depth, and the two maps.
  void UseDepth(uint32_t code) {
    UseFormat(code);
    const bool eight = code == kFormatPalette;
    main_view_.reset();
    while (WindowListTop) {
      Window* w = WindowListTop;
      UiRemoveWindow(w);
      WindowDestroy(w, 1);
    }
    BitmapFreePixels(&ScreenBitmap);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, kScreenW, kScreenH, eight ? 1 : 0);
    std::memset(ScreenBitmap.pixels, 0, static_cast<size_t>(kScreenW) * kScreenH * (eight ? 1 : 2));
    BuildUiColours();
    BuildFlatColours(eight);
    NoiseTilesBuild();
    for (int i : {kRouteMapStationSymbols, kRouteMapTrainSymbols, kRouteMapDragFrames}) g_SharedImages[i].images = nullptr;
    sprites_.Release();
    // The data kit's route-map art: station symbols, train symbols, drag frames.
    for (int set : {kRouteMapStationSymbols, kRouteMapTrainSymbols, kRouteMapDragFrames})
      g_SharedImages[set].images = sprites_.Add(ArtSharedSprites(set));
    window_ = Shown(0, 0, kScreenW, kScreenH);
    overview_ = AddMap(kOverviewMapControl, 4, 4);
    route_ = AddMap(kRouteMapControl, 4 + kMapSize + 8, 4);
  }

  MiniMap* AddMap(uint16_t id, int x, int y) {
    ControlDesc d = ui_test::Desc(id, x, y, kMapSize, kMapSize, kControlMiniMap);
    MiniMap* m = MiniMapCreate(nullptr, &d);
    WindowAddControl(window_, m);
    return m;
  }

  // Flat colours by terrain class, darker at low light.
  static void BuildFlatColours(bool eight) {
    static const int kClass[19][3] = {{9, 18, 6},  {14, 20, 7}, {20, 17, 10}, {16, 16, 15}, {22, 20, 12}, {8, 14, 5},
                                      {18, 14, 9}, {24, 24, 26}, {12, 16, 8}, {10, 12, 10}, {15, 13, 9}, {19, 19, 17},
                                      {7, 12, 6},  {21, 18, 8},  {13, 15, 12}, {11, 17, 9}, {17, 12, 7}, {25, 22, 15},
                                      {4, 9, 20}};
    std::free(FlatColourTable);
    FlatColourTable = std::calloc(static_cast<size_t>(kFlatColourRows) * kFlatColoursPerRow, eight ? 1 : 2);
    FlatColourTableIn8Bit = eight ? 1 : 0;
    for (int t = 0; t < kTerrainTypeCount; ++t) {
      const int p = TerrainTypePicture[t], cls = TerrainTypeClass[t];
      if (p < 0 || p >= kFlatColourRows || cls < 0 || cls > 18) continue;
      for (int l = 0; l < 32; ++l) {
        const uint32_t px = Rgb5ToPixel(kClass[cls][0] * (16 + l) / 47, kClass[cls][1] * (16 + l) / 47,
                                        kClass[cls][2] * (16 + l) / 47);
        if (eight)
          static_cast<uint8_t*>(FlatColourTable)[p * 32 + l] = static_cast<uint8_t>(px);
        else
          static_cast<uint16_t*>(FlatColourTable)[p * 32 + l] = static_cast<uint16_t>(px);
      }
    }
  }

  static void SetClass(int32_t x, int32_t y, int cls) { MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(g_TerrainClasses[cls].groupStart[0])); }

  static uint16_t AddTrack(int32_t x, int32_t y, int32_t owner, uint8_t flags = 0) {
    TrackPiece fresh{};
    fresh.exits = 0x44;
    fresh.owner = static_cast<uint8_t>(owner);
    fresh.flags = flags;
    const uint32_t id = PoolAlloc(g_TrackPiecePool, &fresh);
    MapCellAt(x, y)->track_piece = static_cast<uint16_t>(id);
    MapCellAt(x, y)->b2 |= kCellTrack;
    return static_cast<uint16_t>(id);
  }

  static uint32_t AddCity(int32_t x, int32_t y, uint8_t kind) {
    City c{};
    c.x = static_cast<int16_t>(x), c.y = static_cast<int16_t>(y), c.kind = kind;
    const uint32_t id = PoolAlloc(g_CityPool, &c);
    GetCity(id)->id = static_cast<uint16_t>(id);
    return id;
  }

  static uint32_t AddStation(int32_t x, int32_t y, int32_t owner, const char* name) {
    Station s{};
    const uint32_t id = PoolAlloc(g_StationPool, &s);
    Station* st = GetStation(id);
    st->id = id, st->x = x, st->y = y, st->owner = static_cast<uint32_t>(owner);
    std::strncpy(st->name, name, sizeof st->name - 1);
    return id;
  }

  // A train of the company with the stops (a station id, or -1 for a
  // waypoint at the next pair of the waypoint list), its lead unit at (x, y).
  static uint32_t AddTrain(int32_t owner, const std::vector<int32_t>& stops, const std::vector<int32_t>& waypoints,
                           int32_t ux, int32_t uy, int heading) {
    Train t{};
    const uint32_t id = PoolAlloc(g_TrainPool, &t);
    TrainUnit u{};
    u.x = static_cast<int16_t>(ux), u.y = static_cast<int16_t>(uy), u.heading = heading, u.placed = 1;
    u.train = static_cast<int16_t>(id);
    const uint32_t unit = PoolAlloc(g_TrainUnitPool, &u);
    Train* train = GetTrain(id);
    train->id = id, train->owner = static_cast<uint32_t>(owner), train->lead_unit = unit, train->last_unit = unit;
    train->stop_count = static_cast<uint8_t>(stops.size());
    RouteStop* array = static_cast<RouteStop*>(std::calloc(stops.size() + 1, sizeof(RouteStop)));
    size_t w = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
      if (stops[i] < 0) {
        array[i].flags = kStopWaypoint;
        array[i].waypoint_x = static_cast<uint16_t>(waypoints.at(w));
        array[i].waypoint_y = static_cast<uint16_t>(waypoints.at(w + 1));
        w += 2;
      } else {
        array[i].station = static_cast<uint16_t>(stops[i]);
      }
    }
    TrainStopArray(id) = array;
    return id;
  }

  void BuildWorld() {
    for (int32_t y = 0; y < kWorldH; ++y)
      for (int32_t x = 0; x < kWorldW; ++x) SetClass(x, y, (x / 12 + y / 11) % 3);
    for (int32_t y = 27; y <= 36; ++y)
      for (int32_t x = 38; x <= 52; ++x)
        if ((x - 45) * (x - 45) + 2 * (y - 31) * (y - 31) < 50) SetClass(x, y, kTerrainWater);
    for (int32_t y = 0; y <= kWorldH; ++y)
      for (int32_t x = 0; x <= kWorldW; ++x)
        g_VertexHeights[MapVertexIndex(x, y)].shade = static_cast<uint8_t>(14 + (x * 7 + y * 3) % 11 + (x > 25 && x < 35 ? 6 : 0));
    // The light set above stands for the shading cache: current, not to be
    // worked out again from the flat ground when the maps paint.
    g_TerrainDirty.dirty = g_MapFlagsDirty.dirty = 0;
    for (int32_t k = 0; k < 24; ++k) MapCellAt(4 + k, 40 - k * 3 / 4)->b1 |= kCellRiver;
    for (int32_t y = 4; y <= 7; ++y)
      for (int32_t x = 50; x <= 54; ++x) MapCellAt(x, y)->b3 |= kCellGroundFlag;
    for (int32_t x = 4; x <= 40; ++x) AddTrack(x, 15, kOwnCompany, x >= 20 && x <= 26 ? kTrackElectrified : 0);
    for (int32_t y = 3; y <= 30; ++y)
      AddTrack(46, y, kOtherCompany, static_cast<uint8_t>((y >= 8 && y <= 12 ? kTrackPassed : 0) | (y >= 20 && y <= 24 ? kTrackElectrified : 0)));
    for (int32_t x = 0; x < kWorldW; ++x) AddTrack(x, 0, kOtherCompany);  // the outer ring, never drawn
    AddTrack(20, 15 + 1, kOwnCompany, kTrackPassed);
    for (int32_t y = 18; y <= 26; ++y) TileOverlayAdd(30, y, MakeTileOverlay(0, 0, kOverlayTerritory));
    AddCity(10, 8, 0);
    AddCity(34, 24, 0);
    AddCity(20, 36, 1);
    AddCity(45, 31, 0);  // on the lake
    a_ = AddStation(8, 15, kOwnCompany, "Ashford");
    b_ = AddStation(22, 15, kOwnCompany, "Brookmere");
    c_ = AddStation(38, 15, kOwnCompany, "Cinder Falls");
    d_ = AddStation(46, 20, kOtherCompany, "Dunmore");
    train_ = AddTrain(kOwnCompany, {static_cast<int32_t>(a_), static_cast<int32_t>(b_), -1, static_cast<int32_t>(c_)},
                      {30, 15}, 15, 15, 2);
    other_train_ = AddTrain(kOtherCompany, {static_cast<int32_t>(d_)}, {}, 46, 12, 4);
    g_SelectedTrainId = static_cast<int32_t>(train_);
  }

  // Paints a control whole, as a repaint of its rectangle does.
  static void PaintWhole(MiniMap* m) {
    const DrawRect saved = DrawBounds;
    const int32_t x = ControlScreenX(m), y = ControlScreenY(m);
    DrawBounds = DrawRect{x, y, x + m->w - 1, y + m->h - 1};
    ClipMode = 1;
    PaintMapControl(m->id);
    ClipMode = 0;
    DrawBounds = saved;
  }

  // The game's main view, for the overview's frame: a 160 x 120 view area
  // from the origin, its cells found by MainViewScreenToTile. Its view data,
  // for the test to change.
  int32_t* ShowMainView(int32_t originX, int32_t originY) {
    main_view_ = std::make_unique<MainView>(10, 10);
    g_UiGameHooks.screenToTile = MainViewScreenToTile;
    int32_t* d = main_view_->data();
    d[kViewWordOriginX] = originX;
    d[kViewWordOriginY] = originY;
    d[kViewWordWidth] = 160;
    d[kViewWordHeight] = 120;
    return d;
  }

  uint32_t Pixel(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * ScreenBitmap.width + x;
    return BitmapIs8Bit(&ScreenBitmap) ? static_cast<const uint8_t*>(ScreenBitmap.pixels)[i]
                                       : static_cast<const uint16_t*>(ScreenBitmap.pixels)[i];
  }

  static constexpr int kScreenW = 272, kScreenH = 136, kMapSize = 128;
  Window* window_ = nullptr;
  std::unique_ptr<MainView> main_view_;
  MiniMap* overview_ = nullptr;
  MiniMap* route_ = nullptr;
  SpriteArt sprites_;
  uint32_t a_ = 0, b_ = 0, c_ = 0, d_ = 0, train_ = 0, other_train_ = 0;
};

}  // namespace cdv_test
