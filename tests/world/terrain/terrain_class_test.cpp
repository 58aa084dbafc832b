/*
 * Checks the tables that TerrainTablesInit derives from the terrain classes: how type numbers are
 * dealt out, which class owns a type, and which picture a type shows. The numbering comes first
 * and the rest hangs on it, since pictures, edge pieces and class lookups are all reached through
 * a class's groupStart and plainEnd. Expected values are written out as literals where saved maps
 * rely on them and computed from the tables elsewhere.
 */
#include "world/terrain/terrain_class.h"

#include <gtest/gtest.h>

#include "world/terrain/terrain_images.h"

namespace {

class TerrainTables : public ::testing::Test {
 protected:
  // Runs before each test, so within one process the tables are rebuilt over the earlier ones and
  // must come out the same.
  void SetUp() override { TerrainTablesInit(); }
};

// The numbering that saved maps depend on.
TEST_F(TerrainTables, NumberingReproducesTheSavedTable) {
  // The last column is compared with plainEnd, where the 19 reserved types begin, one per class.
  // Class 0 has plain types 0 to 12 and reserved types 13 to 31, so class 1 starts at 32.
  struct Case { int cls; int group[4]; int reserved; } cases[] = {
      {0, {0, 3, 3, 5}, 13},         {1, {32, 38, 38, 40}, 40},     {2, {59, 65, 65, 67}, 67},
      {3, {86, 92, 95, 97}, 97},     {4, {128, 134, 137, 139}, 139}, {5, {167, 173, 176, 178}, 178},
      {6, {209, 215, 218, 220}, 220}, {7, {251, 257, 261, 263}, 263}, {8, {291, 296, 296, 298}, 298},
      {9, {317, 322, 322, 322}, 334}, {10, {353, 358, 358, 358}, 370}, {11, {389, 394, 394, 394}, 406},
      {12, {425, 433, 433, 435}, 435}, {13, {454, 458, 458, 460}, 460}, {14, {479, 483, 483, 485}, 485},
      {15, {504, 508, 508, 510}, 510}, {16, {529, 533, 533, 535}, 535}, {17, {554, 559, 559, 559}, 571},
      {18, {590, 594, 594, 594}, 594},
  };
  for (const Case& c : cases) {
    const TerrainClass& t = g_TerrainClasses[c.cls];
    for (int g = 0; g < 4; ++g) EXPECT_EQ(+t.groupStart[g], c.group[g]) << "class " << c.cls << " group " << g;
    EXPECT_EQ(+t.plainEnd, c.reserved) << "class " << c.cls;
  }
  // Blended types follow the reserved ones, three for each partner class: class 3 has 97 + 19 =
  // 116 for class 4, then 119 for class 5. A start of 0 means the pair has no blend.
  struct Blend { int cls, other, first; } blends[] = {
      {3, 4, 116}, {3, 5, 119}, {3, 6, 122}, {3, 7, 125}, {4, 3, 158}, {4, 5, 161}, {4, 6, 164},
      {5, 3, 197}, {5, 4, 200}, {5, 6, 203}, {5, 7, 206}, {6, 3, 239}, {6, 4, 242}, {6, 5, 245},
      {6, 7, 248}, {7, 3, 282}, {7, 5, 285}, {7, 6, 288}, {4, 7, 0},   {0, 1, 0},   {7, 4, 0}};
  for (const Blend& b : blends) EXPECT_EQ(+g_TerrainClasses[b.cls].blendStart[b.other], b.first) << b.cls << "/" << b.other;
}

TEST_F(TerrainTables, ClassOfEveryType) {
  // Class block ends: last type of each class's block.
  const int ends[19] = {31, 58, 85, 127, 166, 208, 250, 290, 316, 352, 388, 424, 453, 478, 503, 528, 553, 589, 612};
  int first = 0;
  for (int c = 0; c < 19; ++c) {
    for (int t = first; t <= ends[c]; ++t) ASSERT_EQ(TerrainTypeClass[t], c) << t;
    first = ends[c] + 1;
  }
  // Numbers past the last block fall back to class 0.
  for (int t = 613; t < kTerrainTypeCount; ++t) ASSERT_EQ(TerrainTypeClass[t], 0) << t;
}

TEST_F(TerrainTables, PicturesOfPlainReservedAndBlendedTypes) {
  for (int t = 0; t <= 12; ++t) EXPECT_EQ(TerrainTypePicture[t], t);
  EXPECT_EQ(TerrainTypePicture[32], 13);   // class 1 follows class 0's 13 plain pictures
  EXPECT_EQ(TerrainTypePicture[38], 19);
  // Reserved type 5 + k shows the first picture of class k.
  EXPECT_EQ(TerrainTypePicture[13], 0);
  EXPECT_EQ(TerrainTypePicture[14], 13);
  // 40 is class 1's plainEnd, so 40 + 18 is its reserved type for class 18, whose first type is
  // 590.
  EXPECT_EQ(TerrainTypePicture[40 + 18], TerrainTypePicture[590]);
  EXPECT_EQ(TerrainTypePicture[97 + 4], TerrainTypePicture[128]);
  // Blended pictures are stored once, with the lower class.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(TerrainTypePicture[116 + j], TerrainTypePicture[158 + j]);
    EXPECT_EQ(TerrainTypePicture[125 + j], TerrainTypePicture[282 + j]);
    EXPECT_EQ(TerrainTypePicture[206 + j], TerrainTypePicture[285 + j]);
  }
  // Picture order is a class's plain types, then its blends with higher classes, then the next
  // class.
  EXPECT_EQ(TerrainTypePicture[116], TerrainTypePicture[96] + 1);
  EXPECT_EQ(TerrainTypePicture[128], TerrainTypePicture[127] + 1);
  // Water: plain types only.
  EXPECT_EQ(TerrainTypePicture[593], TerrainTypePicture[590] + 3);
  EXPECT_EQ(TerrainTypePicture[600], 0);
  EXPECT_EQ(TerrainTypePicture[672], 0);
  EXPECT_EQ(g_TerrainImageLists.waterImageOffset, -TerrainTypePicture[590]);
  // Plain pictures run on without gaps through every class.
  int expected = 0;
  for (int c = 0; c < 19; ++c) {
    const TerrainClass& t = g_TerrainClasses[c];
    for (int k = t.groupStart[0]; k < t.plainEnd; ++k) ASSERT_EQ(TerrainTypePicture[k], expected++) << k;
    // Skips the blends stored with this class. Class 3 has plain pictures 29 to 39 and twelve
    // blended ones, so class 4 resumes at 52.
    for (int d = c + 1; d < 19; ++d) expected += t.blendCount[d];
  }
}

TEST_F(TerrainTables, EdgePieceRotationTable) {
  // In these four classes the last group holds twelve types, such as 322 to 333 in class 9.
  const int classes[4] = {9, 10, 11, 17};
  for (int q = 0; q < 4; ++q) {
    const int first = TerrainTypePicture[g_TerrainClasses[classes[q]].groupStart[3]];
    EXPECT_EQ(g_TerrainEdgePieceFirst[q], first);
    EXPECT_EQ(g_TerrainEdgePieceLast[q], first + 11);
    EXPECT_EQ(g_TerrainEdgePieceLast[q], TerrainTypePicture[g_TerrainClasses[classes[q]].groupStart[3] + 11]);
    EXPECT_EQ(g_TerrainEdgeRotationTable[q][0][0][0][0], first);
    // The offset wraps within the twelve pieces: 19 becomes 7, and 29 below becomes 5.
    EXPECT_EQ(g_TerrainEdgeRotationTable[q][1][2][1][3], first + (6 + 1 + 12) % 12);
    EXPECT_EQ(g_TerrainEdgeRotationTable[q][3][3][2][3], first + (9 + 2 + 18) % 12);
  }
}

TEST_F(TerrainTables, TreeChanceScales) {
  struct Case { int cls; int percent; int sum; } cases[] = {
      {0, 2, 55}, {1, 5, 230}, {2, 5, 230}, {3, 6, 125}, {4, 7, 150}, {5, 7, 175}, {6, 7, 190},
      {7, 9, 240}, {8, 2, 40}, {9, 0, 1}, {12, 2, 70}, {13, 5, 230}, {15, 9, 240}, {18, 0, 1}};
  for (const Case& c : cases) {
    int sum = 0;
    for (int i = 0; i < 32; ++i) sum += g_TreeChance[c.cls].weights[i];
    EXPECT_EQ(sum, c.sum) << c.cls;
    EXPECT_EQ(+g_TreeChance[c.cls].percent, c.percent) << c.cls;
    // Classes with a chance of 0 still sum to 1, which keeps this division defined.
    EXPECT_EQ(+g_TreeChance[c.cls].scale, 10000.0f / static_cast<float>(c.sum)) << c.cls;
  }
  EXPECT_EQ(+g_TreeChance[1].weights[31], 45);
  EXPECT_EQ(+g_TerrainClasses[2].trackCostFactor, 0.8f);
  EXPECT_EQ(+g_TerrainClasses[15].trackCostFactor, 1.35f);
}

}  // namespace
