// The map picture of a file header: the schematic of land, water and edges.
#include "scenario/preview/map_preview.h"

#include <gtest/gtest.h>

#include <vector>

#include "scenario/files/game_file.h"
#include "scenario/game_file_header.h"
#include "tests/scenario/files/saved_game.h"
#include "world/map/map_grid.h"
#include "world/state/world_life.h"

using namespace cdv_test;

namespace {
int CountOf(const std::vector<uint8_t>& picture, int row, uint8_t value) {
  int n = 0;
  for (int x = 0; x < kSchematicSize; ++x) n += picture[row * kSchematicSize + x] == value;
  return n;
}
}  // namespace

// A square map fills the schematic from edge to edge: every row has land on
// its checkerboard and its first and last pixels are edge.
TEST(MapPreview, SquareMapFillsTheSchematic) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  std::vector<uint8_t> picture(kSchematicBytes, 0xEE);
  RenderMapPreview(picture.data(), 1);
  for (int row = 0; row < kSchematicSize; ++row) {
    EXPECT_EQ(CountOf(picture, row, 0xEE), 0) << row;
    EXPECT_GT(CountOf(picture, row, 1) + CountOf(picture, row, 3), 0) << row;
  }
  EXPECT_EQ(picture[0], 1);
}

// A map twice as wide as it is high leaves the top and bottom quarters 0;
// between them ground alternates with 0 on the checkerboard.
TEST(MapPreview, WideMapLeavesQuartersEmpty) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WorldNew(100, 50));
  std::vector<uint8_t> picture(kSchematicBytes, 0xEE);
  RenderMapPreview(picture.data(), 1);
  // 50 cells of 1.7 pixels from row 42 (25 cells of offset): rows 42..126.
  for (int row = 0; row < kSchematicSize; ++row) {
    const bool outside = row < 42 || row > 126;
    if (outside) {
      EXPECT_EQ(CountOf(picture, row, 0), kSchematicSize) << row;
      continue;
    }
    // Inside: ground on the checkerboard, 0 between; edge pixels over both.
    for (int x = 0; x < kSchematicSize; ++x) {
      const uint8_t v = picture[row * kSchematicSize + x];
      if ((x + row) % 2)
        EXPECT_TRUE(v == 0 || v == 1) << row << "," << x;
      else
        EXPECT_TRUE(v >= 1 && v <= 3) << row << "," << x;
    }
  }
}

// A campaign game's file stores the schematic: 28,900 bytes from offset
// 903, into the continuation of the picture area; other files a colour
// preview, black until the overview painting exists.
TEST(MapPreview, CampaignFilesCarryTheSchematic) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  g_GameFileHeader.campaign_game = 1;
  ASSERT_TRUE(WriteGameFile("games/Preview.gm2", 1));
  std::vector<uint8_t> file = MemoryFileBytes("games/Preview.gm2");
  EXPECT_EQ(file[34555], 1);
  std::vector<uint8_t> picture(kSchematicBytes);
  RenderMapPreview(picture.data(), 1);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), file.begin() + 903));
  EXPECT_NE(file[903 + kSchematicBytes - 1], 0);  // the last row's edge

  g_GameFileHeader.campaign_game = 0;
  ASSERT_TRUE(WriteGameFile("games/Preview.gm2", 1));
  file = MemoryFileBytes("games/Preview.gm2");
  EXPECT_EQ(file[34555], 0);
  EXPECT_TRUE(std::all_of(file.begin() + 903, file.begin() + 903 + kColourPreviewBytes, [](uint8_t b) { return b == 0; }));
}
