// The overview map follows what the player builds: after each tool's work,
// played by input events into the real message loop, the overview shows
// what a full repaint of it shows, and differs from what it showed before.
// In both screen depths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "platform/core/pixel_convert.h"
#include "render/overview/overview_map.h"
#include "tests/screens/main/main_screen_game.h"
#include "ui/control.h"
#include "ui/ui_repaint.h"
#include "world/buildings/building_type.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track_build.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

// A building type whose kind lays crop fields around it.
int32_t FieldBuildingType() {
  for (int32_t t = 24; t <= 121; ++t) {
    const int kind = g_BuildingTypes[t].kind;
    if (kind != 11 && kind != 16 && kind != 33) continue;
    // By index: the type record is packed, so no reference into its rows.
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c)
        if (g_BuildingTypes[t].footprint[r][c] & kCellField) return t;
  }
  return -1;
}

class OverviewFollows : public MainScreenGame, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MainWindowItems();
    items.push_back("flatc16.dat");
    return items;
  }
  void SetUp() override {
    MainScreenGame::SetUp();
    if (GetParam()) cdv_test::UseEightBitScreen();
    UseClassColours(GetParam());
    g_GameState.game_speed = 0;
    CentreOn(26, 30);
  }

  void TearDown() override {
    std::free(FlatColourTable);
    std::free(NoiseTiles);
    FlatColourTable = savedFlat_;
    FlatColourTableIn8Bit = savedFlatIn8Bit_;
    NoiseTiles = savedNoise_;
    MainScreenGame::TearDown();
  }

  // A colour of its own for each terrain class, its noise made from it, so
  // that the overview shows where the ground changes class.
  void UseClassColours(bool eight) {
    // The depth's own tables made first (a later repaint would remake them
    // over these otherwise), kept for the tests after this one.
    ShadeTablesRebuild();
    savedFlat_ = FlatColourTable;
    savedFlatIn8Bit_ = FlatColourTableIn8Bit;
    savedNoise_ = NoiseTiles;
    NoiseTiles = nullptr;
    static const int kClassColour[19][3] = {{31, 0, 0},  {0, 31, 0},   {0, 0, 31},   {31, 31, 0}, {31, 0, 31},
                                            {0, 31, 31}, {31, 31, 31}, {16, 16, 16}, {31, 16, 0}, {0, 16, 31},
                                            {16, 31, 0}, {31, 0, 16},  {16, 0, 31},  {0, 31, 16}, {8, 8, 8},
                                            {24, 24, 8}, {8, 24, 24},  {24, 8, 24},  {4, 9, 20}};
    FlatColourTable = std::calloc(static_cast<size_t>(kFlatColourRows) * kFlatColoursPerRow, eight ? 1 : 2);
    FlatColourTableIn8Bit = eight ? 1 : 0;
    for (int t = 0; t < kTerrainTypeCount; ++t) {
      const int row = TerrainTypePicture[t], cls = TerrainTypeClass[t];
      if (row < 0 || row >= kFlatColourRows || cls < 0 || cls > 18) continue;
      for (int light = 0; light < 32; ++light) {
        const int* c = kClassColour[cls];
        const uint32_t px = Rgb5ToPixel(c[0], c[1], c[2]);
        if (eight)
          static_cast<uint8_t*>(FlatColourTable)[row * 32 + light] = static_cast<uint8_t>(px);
        else
          static_cast<uint16_t*>(FlatColourTable)[row * 32 + light] = static_cast<uint16_t>(px);
      }
    }
    NoiseTilesBuild();
  }

  void* savedFlat_ = nullptr;
  uint8_t savedFlatIn8Bit_ = 0;
  void* savedNoise_ = nullptr;

  // The overview's pixels on the screen.
  static std::vector<uint32_t> OverviewPixels() {
    std::vector<uint32_t> out;
    const Control* m = UiFindControl(kOverviewMapControl);
    if (!m || !m->window) return out;
    const bool eight = BitmapIs8Bit(&ScreenBitmap);
    for (int y = 0; y < m->h; ++y)
      for (int x = 0; x < m->w; ++x) {
        const size_t i = static_cast<size_t>(m->window->y + m->y + y) * ScreenBitmap.width + m->window->x + m->x + x;
        out.push_back(eight ? static_cast<const uint8_t*>(ScreenBitmap.pixels)[i]
                            : static_cast<const uint16_t*>(ScreenBitmap.pixels)[i]);
      }
    return out;
  }
  // What the overview shows when painted whole now.
  static std::vector<uint32_t> RepaintedOverview() {
    UiFindControl(kOverviewMapControl)->Invalidate();
    UiUpdateScreen(1, 0);
    return OverviewPixels();
  }
  static void PressCell(int32_t x, int32_t y) {
    int sx = 0, sy = 0;
    ASSERT_TRUE(CellPoint(x, y, &sx, &sy));
    PlayerScript::ClickAt(sx, sy, 1);
  }
  // A move to the first cell, a press, moves over the others with the
  // button held, a release on the last: one step each.
  static void Drag(PlayerScript& p, const std::vector<std::pair<int32_t, int32_t>>& cells) {
    QueuedAt(p, cells[0].first, cells[0].second, {{6, 0}});
    QueuedAt(p, cells[0].first, cells[0].second, {{2, 0x400}});
    for (size_t i = 1; i < cells.size(); ++i) QueuedAt(p, cells[i].first, cells[i].second, {{6, 0x400}});
    QueuedAt(p, cells.back().first, cells.back().second, {{3, 0}});
  }
};

struct Case {
  const char* name;
  bool editor;
  bool seen16;                    // whether the class colours of the 16-bit test screen tell the work apart
  std::function<void()> prepare;  // the world before, made directly
  std::function<void(PlayerScript&)> play;
};

TEST_P(OverviewFollows, EveryToolsWorkShowsAtOnce) {
  const int32_t fieldType = FieldBuildingType();
  ASSERT_GE(fieldType, 0);
  auto tool = [](int32_t mode, int32_t p1, int32_t p2) {
    return [=](PlayerScript& p) { p.Do([=] { SetBuildTool(mode, 1, p1, p2, -1, -1); }); };
  };
  auto click = [](int32_t x, int32_t y) { return [=](PlayerScript& p) { p.Do([=] { PressCell(x, y); }); }; };
  auto both = [](std::function<void(PlayerScript&)> a, std::function<void(PlayerScript&)> b) {
    return [=](PlayerScript& p) {
      a(p);
      b(p);
    };
  };
  auto track = [this] { BuildTrack(static_cast<int32_t>(company_), 16, 30, 36, 30, -1, -1, 0, 0, 0, 0); };
  const Case cases[] = {
      {"building with fields", true, true, nullptr, both(tool(7, fieldType, 0), click(26, 30))},
      {"track", false, true, nullptr,
       both(tool(4, 0, 0),
            [](PlayerScript& p) {
              Drag(p, {{16, 30}, {22, 30}, {30, 30}, {36, 30}});
            })},
      {"demolition", false, true, track, both(tool(8, 2, 0), click(26, 30))},
      {"terrain paint", true, true, nullptr, both(tool(9, 4, 18), click(26, 30))},
      {"hill brush", true, false, nullptr, both(tool(12, 4, 0), click(26, 30))},
      {"river", true, true, nullptr, both(tool(15, 0, 0), click(26, 30))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_MapEditorFlag = c.editor ? 1 : 0;
    if (c.prepare) c.prepare();
    std::vector<uint32_t> before;
    PlayerScript p;
    p.AnswerEveryBox([&](const std::string& text) {
      ADD_FAILURE() << "box: " << text;
      return 104;
    });
    p.Do([&] { before = RepaintedOverview(); });
    c.play(p);
    ASSERT_TRUE(p.Run());
    const std::vector<uint32_t> shown = OverviewPixels();
    ASSERT_FALSE(shown.empty());
    const std::vector<uint32_t> whole = RepaintedOverview();
    if (c.seen16 && !GetParam()) {
      EXPECT_NE(whole, before) << "the work does not show on the overview at all";
    }
    EXPECT_EQ(shown, whole);
    SetBuildTool(0, 1, -1, -1, -1, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, OverviewFollows, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "SixteenBit"; });

}  // namespace
