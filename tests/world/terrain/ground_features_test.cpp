#include "world/terrain/ground_features.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/cell_tags.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"

namespace {

int Kind(int x, int y) { return MapCellAt(x, y)->b2 & kCellGroundKindMask; }
int Density(int x, int y) { return MapCellAt(x, y)->b3 & kCellDensityMask; }
void SetFeature(int x, int y, int kind, int density) {
  MapCell& c = *MapCellAt(x, y);
  c.b2 = static_cast<uint8_t>((c.b2 & ~kCellGroundKindMask) | kind);
  c.b3 = static_cast<uint8_t>((c.b3 & ~kCellDensityMask) | density);
}
void Paint(int x, int y, int w, int h, int cls) { RandomizeTerrainVariants(x, y, w, h, cls, 0, 0, 1, 0, 0); }

class Features : public NewWorld {
 protected:
  void TearDown() override {
    PlantedFeatureKind = 1;
    NewWorld::TearDown();
  }
};

}  // namespace

TEST_F(Features, ClearingCutsEverythingButWaterAndShore) {
  Paint(12, 10, 1, 1, kTerrainWater);
  Paint(10, 12, 1, 1, 0);
  const struct {
    int x, y, kind, density;
  } before[] = {{10, 10, 5, 3}, {11, 10, 3, 17}, {10, 11, 13, 6}, {9, 9, 11, 7}, {12, 10, 1, 4}, {10, 12, 2, 2}};
  for (int planted : {1, 3, 4}) {
    for (const auto& b : before) SetFeature(b.x, b.y, b.kind, b.density);
    PlantedFeatureKind = planted;
    const uint32_t seed = GetRandomSeed();
    TreeBrush(10, 10, 2, -100, 1);
    EXPECT_EQ(GetRandomSeed(), seed) << "no draws above 19";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Kind(before[i].x, before[i].y), 0) << planted << " " << i;
    EXPECT_EQ(Kind(12, 10), 1);                          // water keeps its trees
    EXPECT_EQ(Kind(10, 12), planted == 4 ? 0 : 2);       // the shore only for kind 4
    EXPECT_EQ(Kind(13, 10), 0);                          // nothing was planted
  }
}

TEST_F(Features, ThickeningAndThinningTrees) {
  // Amounts above 19 draw nothing; the density stays within 1..8.
  const struct {
    int kind, density, amount, wantKind, wantDensity;
  } cases[] = {
      {1, 8, 20, 1, 8},   // already full
      {0, 0, 20, 1, 8},   // planted from nothing
      {5, 3, 20, 1, 8},   // replanted as the tool's kind, keeping the density
      {1, 3, -20, 0, 3},  // cut
      {5, 7, -20, 0, 7},  // cut whatever the kind
  };
  PlantedFeatureKind = 1;
  for (const auto& c : cases) {
    SetFeature(20, 20, c.kind, c.density);
    TreeBrush(20, 20, 0, c.amount, 0);
    EXPECT_EQ(Kind(20, 20), c.wantKind) << c.kind << " " << c.amount;
    if (c.wantKind) {
      EXPECT_EQ(Density(20, 20), c.wantDensity) << c.kind << " " << c.amount;
    }
  }
}

TEST_F(Features, SmallAmountsSkipCellsByTheKindsChanceInColumnOrder) {
  // Radius 1 over nine cells (the corners lie at a truncated distance of 1)
  // with kind 7 (skip chance 92) and 1 (60): replaying the generator column
  // by column tells which cells were thickened.
  for (int planted : {7, 1}) {
    for (int y = 29; y <= 31; ++y)
      for (int x = 29; x <= 31; ++x) SetFeature(x, y, planted, 2);
    SetRandomSeed(777);
    PlantedFeatureKind = planted;
    TreeBrush(30, 30, 1, 1, 0);
    SetRandomSeed(777);
    const int skip = planted == 7 ? 92 : 60;
    int grown = 0;
    for (int x = 29; x <= 31; ++x) {
      for (int y = 29; y <= 31; ++y) {
        const bool kept = Random(0, 100) < skip;
        EXPECT_EQ(Density(x, y), kept ? 2 : 3) << planted << " " << x << "," << y;
        grown += kept ? 0 : 1;
      }
    }
    if (planted == 1) {
      EXPECT_GT(grown, 0);
    }
  }
}

TEST_F(Features, ScrubAndPlantationDensities) {
  // Scrub takes a variant 0..31; plantation trees 0, 1, 2, 7 or 8.
  for (int planted : {3, 10}) {
    PlantedFeatureKind = planted;
    for (int i = 0; i < 40; ++i) {
      SetFeature(5, 5, 0, 0);
      TreeBrush(5, 5, 0, 20, 0);
      ASSERT_EQ(Kind(5, 5), planted);
      const int d = Density(5, 5);
      if (planted == 10) {
        EXPECT_TRUE(d <= 2 || d == 7 || d == 8) << d;
      }
    }
  }
  // Negative amounts cut scrub and town lots whatever the tool plants.
  PlantedFeatureKind = 1;
  SetFeature(5, 5, 3, 9);
  TreeBrush(5, 5, 0, -1, 0);
  // A draw below the skip chance may spare it; a large amount never does.
  TreeBrush(5, 5, 0, -50, 0);
  EXPECT_EQ(Kind(5, 5), 0);
}

TEST_F(Features, RandomPlantingReplacesScrubByClassWeights) {
  Paint(0, 0, 50, 25, 6);
  Paint(0, 25, 50, 25, 8);
  SetFeature(3, 3, 5, 4);   // trees stay
  SetFeature(4, 4, 3, 30);  // old scrub goes first
  PlantRandomTreesRect(0, 0, 49, 49);
  EXPECT_EQ(Kind(3, 3), 5);
  EXPECT_EQ(Density(3, 3), 4);
  int scrub6 = 0, scrub8 = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (Kind(x, y) != 3) continue;
      const int d = Density(x, y);
      // Only variants with a weight in the class's row appear.
      if (y < 25) {
        ++scrub6;
        EXPECT_TRUE(d <= 14 || (d >= 20 && d <= 28)) << d;
      } else {
        ++scrub8;
        // A draw of 0 gives variant 0 whatever its weight.
        EXPECT_TRUE(d == 0 || (d >= 11 && d <= 14)) << d;
      }
    }
  }
  // 7 and 2 in 101 of 1250 cells each.
  EXPECT_GT(scrub6, 40);
  EXPECT_LT(scrub6, 140);
  EXPECT_GT(scrub8, 5);
  EXPECT_LT(scrub8, 60);
}

TEST_F(Features, TownLotsFaceOpenGround) {
  Paint(0, 0, 50, 50, 17);
  // A block of ground-flag cells with a road of flags around none of them.
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) MapCellAt(x, y)->b3 |= kCellGroundFlag;
  for (int round = 0; round < 3; ++round) PlantRandomTreesRect(0, 0, 49, 49);
  int lots = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (Kind(x, y) != 13) continue;
      ++lots;
      ASSERT_TRUE(MapCellAt(x, y)->b3 & kCellGroundFlag);
      const int d = Density(x, y), variant = d >> 2, facing = d & 3;
      EXPECT_TRUE(variant <= 2 || variant == 4 || variant == 5) << variant;
      // The lot's back (facing + 2) is a side without ground flag.
      const int side = (facing + 2) % 4;
      const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
      EXPECT_FALSE(MapCellAt(x + dx[side], y + dy[side])->b3 & kCellGroundFlag) << x << "," << y;
    }
  }
  // Only the 36 border cells of the block have a side without flag.
  EXPECT_GT(lots, 5);
  EXPECT_LE(lots, 36);
}

TEST_F(Features, ShoresAroundWater) {
  Paint(10, 10, 1, 1, kTerrainWater);
  Paint(30, 30, 1, 1, kTerrainWater);
  SetFeature(11, 10, 1, 5);
  Paint(9, 9, 1, 1, 0);
  const int shoreType = MapCellTerrain(*MapCellAt(9, 9));
  FixShoreTilesRect(5, 5, 15, 15);
  for (int y = 9; y <= 11; ++y) {
    for (int x = 9; x <= 11; ++x) {
      const int cls = TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y)));
      EXPECT_EQ(cls, x == 10 && y == 10 ? kTerrainWater : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(MapCellTerrain(*MapCellAt(9, 9)), shoreType);  // already shore: kept
  EXPECT_EQ(Kind(11, 10), 0);
  EXPECT_EQ(TerrainClassOfType(MapCellTerrain(*MapCellAt(12, 10))), 6);
  // Only cells inside the rectangle count, as water and as land.
  FixShoreTilesRect(30, 30, 31, 31);
  EXPECT_EQ(TerrainClassOfType(MapCellTerrain(*MapCellAt(31, 31))), 0);
  EXPECT_EQ(TerrainClassOfType(MapCellTerrain(*MapCellAt(29, 29))), 6);
}

TEST_F(Features, EditorTagsOverSquares) {
  auto tagged = [](int x, int y) { return (MapCellAt(x, y)->b1 & kCellEditorTag) != 0; };
  TagCellsSquare(48, 48, 2);
  for (int y = 45; y < 50; ++y)
    for (int x = 45; x < 50; ++x)
      EXPECT_EQ(tagged(x, y), x >= 46 && y >= 46 && x <= 48 && y <= 48) << x << "," << y;
  ToggleTileMarkSquare(49, 49, 1);  // reaches the last column and row
  EXPECT_FALSE(tagged(48, 48));
  EXPECT_TRUE(tagged(49, 49));
  EXPECT_TRUE(tagged(49, 48));
  EXPECT_TRUE(tagged(47, 47));  // outside the toggled square
  ToggleTileMarkSquare(49, 49, 1);
  EXPECT_TRUE(tagged(48, 48));
  EXPECT_FALSE(tagged(49, 49));
  TagCellsSquare(0, 0, 0);
  EXPECT_TRUE(tagged(0, 0));
  EXPECT_FALSE(tagged(1, 0));
}
