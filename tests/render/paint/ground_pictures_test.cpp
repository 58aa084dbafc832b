// The ground of a small fixed world painted headless in 16-bit and 8-bit
// pixels at several zooms and rotations, compared exactly with reviewed
// references in tests/render/pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/backend/backend_null.h"
#include "ui/ui_manager.h"

#include "engine/display_colours.h"
#include "render/caches/visibility.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "tests/engine/image_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_terrain.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_heights.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/map/rotation_images.h"
#include "world/map/map_cell.h"

// From the data kit (its header repeats the display's table sizes).
std::string ColourTableItemForTest();
// The kit's palette 1 and its inverse cube as the display's.
void UseKitPaletteForTest();

namespace {

struct LoadedSet {
  ImageList list{};
};

class GroundPictures : public cdv_test::DrawTest {
 protected:
  void SetUp() override {
    cdv_test::DrawTest::SetUp();
    MapViewRotationImages = nullptr;
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 50));
    std::memset(&settings_, 0, sizeof settings_);
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;  // zoom 3 untextured, zoom 2 far
    g_GameSettings = &settings_;
    BuildWorld();
  }
  void TearDown() override {
    ReleaseArt();
    g_GameSettings = nullptr;
    RenderCachesReset();
    WorldClear();
    MapViewRotationImages = LoadRotationImageSets;
    DisplayColoursFree();
    cdv_test::DrawTest::TearDown();
  }

  // Hills, a lake, a river, several terrain classes, track of every piece
  // and a territory border.
  void BuildWorld() {
    for (int32_t y = 0; y <= 50; ++y)
      for (int32_t x = 0; x <= 50; ++x) {
        const int32_t dx = x - 12, dy = y - 14;
        int32_t h = 60 - (dx * dx + dy * dy);
        if (h < 0) h = 0;
        if (x >= 26 && x <= 36 && y >= 4 && y <= 12) h = -4;
        g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(h > 0 ? h * 2 : h);
      }
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 50; ++x) {
        int cls = (x / 8 + y / 8) % 6;
        if (x >= 26 && x < 36 && y >= 4 && y < 12) cls = kTerrainWater;
        const int type = g_TerrainClasses[cls].groupStart[0];
        MapCell* c = MapCellAt(x, y);
        c->b0 = static_cast<uint8_t>(type >> 2);
        c->b1 = static_cast<uint8_t>((type & 3) << 6);
      }
    // A river down column 20, track across rows 18 and 22 and a border.
    for (int32_t y = 0; y < 50; ++y) {
      MapCellAt(20, y)->b1 |= 1;
      TileOverlayAdd(20, y, MakeTileOverlay(1 | 4, kTerrainImagesRiver, kOverlayRiver));
      TileOverlayAdd(24, y, MakeTileOverlay(2 | 8, kTerrainImagesTerritory, kOverlayTerritory));
    }
    int piece = 0;
    for (int a = 0; a < 8; ++a)
      for (int b = a + 1; b < 8; ++b, ++piece) {
        TileOverlayAdd(8 + piece % 14, 18 + 4 * (piece / 14), MakeTileOverlay(ArtTrackPiece(a, b), kTerrainImagesTrack, kOverlayTrack));
      }
    for (int32_t x = 2; x < 48; ++x) TileOverlayAdd(x, 30, MakeTileOverlay(ArtTrackPiece(2, 6), kTerrainImagesTrack, kOverlayTrack));
    InvalidateMapRect(0, 0, 49, 49);
  }

  void ReleaseArt() {
    for (int i = 0; i < 8; ++i) g_TerrainImageLists.lists[i] = nullptr;
    g_SharedImages[0].images = nullptr;
    for (auto& list : StrataImageLists) list = nullptr;
    for (auto& s : sets_) {
      for (uint32_t i = 0; i < s.list.imageCount; ++i) s.list.images[i].colourTable = nullptr;
      ImageListDestroy(&s.list, 0);
    }
    sets_.clear();
    ShadeTableFreeData(&table_);
  }

  void LoadArt() {
    sets_.reserve(16);
    const std::string bytes = ColourTableItemForTest();
    char error[200];
    ASSERT_TRUE(ShadeTableDecode(&table_, reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<uint32_t>(bytes.size()), error, sizeof error))
        << error;
    static const std::vector<ArtSet> art = ArtTerrainSets();
    const struct {
      const char* name;
      int list;
    } wanted[] = {{kGroundImageName, -1},
                  {kTrackImageName, kTerrainImagesTrack},
                  {kTerritoryImageName, kTerrainImagesTerritory},
                  {kPlainWaterImageNames[0], kTerrainImagesRiver},
                  {kPlainWaterImageNames[1], kTerrainImagesOcean},
                  {kStrataImageNames[0], 100},
                  {kStrataImageNames[1], 101},
                  {kStrataImageNames[2], 102},
                  {kStrataImageNames[3], 103},
                  {kStrataImageNames[4], 104}};
    for (const auto& w : wanted)
      for (const ArtSet& s : art) {
        if (s.name != w.name) continue;
        const std::string imb = ImbEncode(s.images);
        sets_.emplace_back();
        ImageList* list = &sets_.back().list;
        ASSERT_TRUE(ImageListDecode(reinterpret_cast<const uint8_t*>(imb.data()), static_cast<uint32_t>(imb.size()),
                                    list, error, sizeof error))
            << error;
        for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = &table_;
        ImageListClearColourZero(list);
        if (w.list < 0)
          g_SharedImages[0].images = list;
        else if (w.list >= 100)
          StrataImageLists[w.list - 100] = list;
        else
          g_TerrainImageLists.lists[w.list] = list;
      }
  }

  // Flat ramps per terrain picture: the middle texel of its ground image
  // through each light row.
  void BuildFlatColours(bool eight) {
    std::free(FlatColourTable);
    const size_t bytes = eight ? 1 : 2;
    FlatColourTable = std::calloc(static_cast<size_t>(kFlatColourRows) * kFlatColoursPerRow, bytes);
    FlatColourTableIn8Bit = eight ? 1 : 0;
    ImageList* ground = g_SharedImages[0].images;
    for (int p = 0; p < kFlatColourRows; ++p) {
      Image* image = ground ? ImageListGet(ground, static_cast<uint32_t>(p)) : nullptr;
      ImageSequence* seq = image ? ImageGetSequence(image, 0, 0) : nullptr;
      if (!seq) continue;
      const uint8_t texel = static_cast<const uint8_t*>(seq->frames[0].pixels)[32 * 64 + 32];
      for (int l = 0; l < 32; ++l) {
        const void* row = ShadeTableGetFor(&table_, l, eight);
        if (eight)
          static_cast<uint8_t*>(FlatColourTable)[p * 32 + l] = static_cast<const uint8_t*>(row)[texel];
        else
          static_cast<uint16_t*>(FlatColourTable)[p * 32 + l] = static_cast<const uint16_t*>(row)[texel];
      }
    }
    // The water types' pictures count from the ocean set.
    for (int t = 0; t < kTerrainTypeCount; ++t) {
      if (TerrainTypeClass[t] != kTerrainWater) continue;
      const int p = TerrainTypePicture[t];
      ImageList* ocean = g_TerrainImageLists.lists[kTerrainImagesOcean];
      Image* image = ocean ? ImageListGet(ocean, static_cast<uint32_t>(p + g_TerrainImageLists.waterImageOffset)) : nullptr;
      ImageSequence* seq = image ? ImageGetSequence(image, 0, 0) : nullptr;
      if (p < 0 || p >= kFlatColourRows || !seq) continue;
      const uint8_t texel = static_cast<const uint8_t*>(seq->frames[0].pixels)[32 * 64 + 32];
      for (int l = 0; l < 32; ++l) {
        const void* row = ShadeTableGetFor(&table_, l, eight);
        if (eight)
          static_cast<uint8_t*>(FlatColourTable)[p * 32 + l] = static_cast<const uint8_t*>(row)[texel];
        else
          static_cast<uint16_t*>(FlatColourTable)[p * 32 + l] = static_cast<const uint16_t*>(row)[texel];
      }
    }
  }

  void Paint(const char* format, uint32_t code, int zoom, int rotation, bool lowDetail = false) {
    cdv_test::UseFormat(code);
    if (code == kFormatPalette) UseKitPaletteForTest();
    ReleaseArt();
    LoadArt();
    BuildFlatColours(code == kFormatPalette);
    cdv_test::OwnedBitmap bitmap(320, 200, code == kFormatPalette);
    MapView view{};
    view.zoom = 5;
    view.rotation = 0;
    view.width = 320;
    view.height = 200;
    MapViewCreate(&view);
    if (lowDetail) UiStandInSetMainView(reinterpret_cast<int32_t*>(&view));
    settings_.words[12] = lowDetail ? 1 : 0;
    NullBackendSetTicks(5000);
    RotateViewTo(&view, rotation);
    ZoomViewTo(&view, zoom);
    // Centre the middle of the map.
    int32_t cx, cy;
    VertexScreenPos(rotation, 16, 20, 0, 0, &cx, &cy);
    ScrollViewTo(&view, (cx >> (7 - zoom)) - 160, (cy >> (7 - zoom)) - 100);
    MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, 49, 49);
    UiStandInSetMainView(nullptr);
    MapViewDestroy(&view);
    char name[64];
    std::snprintf(name, sizeof name, "ground_z%d_r%d_%s%s", zoom, rotation, format, lowDetail ? "_moving" : "");
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  GameSettings settings_;
  ShadeTable table_{};
  std::vector<LoadedSet> sets_;
};

TEST_F(GroundPictures, ZoomsAndRotationsIn16Bit) {
  for (int zoom : {7, 5, 3})
    for (int r = 0; r < 4; ++r) Paint("rgb565", kFormatRgb565, zoom, r);
}

TEST_F(GroundPictures, ZoomsIn8Bit) {
  for (int zoom : {7, 5, 3}) Paint("8bit", kFormatPalette, zoom, 1);
}

TEST_F(GroundPictures, FarAndLowDetailWhileMoving) {
  Paint("rgb565", kFormatRgb565, 2, 0);
  Paint("8bit", kFormatPalette, 2, 0);
  Paint("rgb565", kFormatRgb565, 6, 0, true);
}

}  // namespace
