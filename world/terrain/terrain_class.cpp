/*
 * Builds the tables that number the terrain types and their pictures from two compiled-in tables.
 * TerrainTablesInit copies the rows in, lays out the types class by class, gives the types their
 * pictures and derives the edge-piece tables from those. The numbering steps read what the earlier
 * ones wrote, so their order is fixed. Types can share a picture, which is why the two are counted
 * separately: 673 types, but only 231 pictures.
 */
#include "world/terrain/terrain_class.h"

#include <cstring>

#include "world/terrain/terrain_images.h"

namespace {

// Track-cost factor, group sizes and, per higher class, the blended types.
struct ClassSource {
  float factor;
  // Group 2 holds the corner and side border pieces; group 3 holds the twelve turning pieces of an
  // edge class or the eight coast pieces of class 0.
  int32_t groups[4];
  int32_t blends[4][2];  // {higher class, count}, count 0 ends the list
};

// The row index is the class number. A changed count shifts the types of all later classes, and
// the total has to stay at 673, the size of the type tables. Classes 0 to 4 start at types 0, 32,
// 59, 86 and 128.
const ClassSource kClassRows[kTerrainClassCount] = {
    {1.25f, {3, 0, 2, 8}, {}},
    {1.25f, {6, 0, 2, 0}, {}},
    {0.8f, {6, 0, 2, 0}, {}},
    {1.0f, {6, 3, 2, 0}, {{4, 3}, {5, 3}, {6, 3}, {7, 3}}},
    {1.0f, {6, 3, 2, 0}, {{5, 3}, {6, 3}}},
    {1.0f, {6, 3, 2, 0}, {{6, 3}, {7, 3}}},
    {1.0f, {6, 3, 2, 0}, {{7, 3}}},
    {1.5f, {6, 4, 2, 0}, {}},
    {2.0f, {5, 0, 2, 0}, {}},
    {1.0f, {5, 0, 0, 12}, {}},
    {1.0f, {5, 0, 0, 12}, {}},
    {1.0f, {5, 0, 0, 12}, {}},
    {1.5f, {8, 0, 2, 0}, {}},
    {1.25f, {4, 0, 2, 0}, {}},
    {1.2f, {4, 0, 2, 0}, {}},
    {1.35f, {4, 0, 2, 0}, {}},
    {1.3f, {4, 0, 2, 0}, {}},
    {2.0f, {5, 0, 0, 12}, {}},
    {1.0f, {4, 0, 0, 0}, {}},
};

// Percentage, scale, weights of the scrub variants 0..31.
const TreeChance kTreeRows[kTerrainClassCount] = {
    {2, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 0, sum 55
    {5, 0.0f, {0, 0, 0, 0, 0, 10, 10, 10, 5, 5, 5, 0, 0, 0, 0, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 45, 45}},  // 1, sum 230
    {5, 0.0f, {0, 0, 0, 0, 0, 10, 10, 10, 5, 5, 5, 0, 0, 0, 0, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 45, 45}},  // 2, sum 230
    {6, 0.0f, {0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 0, 0, 0, 0, 0, 0}},  // 3, sum 125
    {7, 0.0f, {2, 2, 2, 2, 2, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 5, 5, 5, 0, 0, 0}},  // 4, sum 150
    {7, 0.0f, {7, 7, 7, 7, 7, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 5, 5, 5, 0, 0, 0}},  // 5, sum 175
    {7, 0.0f, {10, 10, 10, 10, 10, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 5, 5, 5, 0, 0, 0}},  // 6, sum 190
    {9, 0.0f, {20, 20, 20, 20, 20, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 5, 5, 5, 0, 0, 0}},  // 7, sum 240
    {2, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 8, sum 40
    {0, 0.0f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 9, sum 1
    {0, 0.0f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 10, sum 1
    {0, 0.0f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 11, sum 1
    {2, 0.0f, {0, 0, 0, 0, 0, 10, 10, 10, 0, 0, 0, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 12, sum 70
    {5, 0.0f, {0, 0, 0, 0, 0, 10, 10, 10, 5, 5, 5, 0, 0, 0, 0, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 45, 45}},  // 13, sum 230
    {5, 0.0f, {0, 0, 0, 0, 0, 10, 10, 10, 5, 5, 5, 0, 0, 0, 0, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 45, 45}},  // 14, sum 230
    {9, 0.0f, {20, 20, 20, 20, 20, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 5, 5, 5, 0, 0, 0}},  // 15, sum 240
    {9, 0.0f, {20, 20, 20, 20, 20, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 5, 5, 5, 5, 0, 0, 0}},  // 16, sum 240
    {0, 0.0f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 17, sum 1
    {0, 0.0f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 18, sum 1
};

// The position in this list, not the class number, is the first index of the edge tables: class 17
// is entry 3.
const int kEdgeClasses[4] = {9, 10, 11, 17};

// A count stands only in the lower class's row, so the pair is sorted first and both orders give
// the same answer.
int32_t BlendCount(int a, int b) {
  const int lo = a < b ? a : b, hi = a < b ? b : a;
  return g_TerrainClasses[lo].blendCount[hi];
}

int32_t PlainCount(int c) {
  const TerrainClass& t = g_TerrainClasses[c];
  return t.groupCount[0] + t.groupCount[1] + t.groupCount[2] + t.groupCount[3];
}

// Each class gets its four groups, then 19 reserved types, one per class, then its blended types
// by ascending partner. Class 3 has plain types 86 to 96, reserved types 97 to 115 and blends with
// 4, 5, 6 and 7 from 116, 119, 122 and 125; class 4 follows at 128.
void NumberTypes() {
  int32_t start = 0;
  for (int c = 0; c < kTerrainClassCount; ++c) {
    TerrainClass& t = g_TerrainClasses[c];
    t.groupStart[0] = start;
    for (int g = 1; g < 4; ++g) t.groupStart[g] = t.groupStart[g - 1] + t.groupCount[g - 1];
    t.plainEnd = t.groupStart[3] + t.groupCount[3];
    int32_t next = t.plainEnd + 19;
    for (int d = 0; d < kTerrainClassCount; ++d) {
      const int32_t n = d == c ? 0 : BlendCount(c, d);
      // 0 can stand for none because blended types come after plain and reserved ones, so no real
      // start is 0.
      t.blendStart[d] = n ? next : 0;
      next += n;
    }
    const int32_t length = next - start;
    // Water starts at 590 with a length of 23; the step below then ends at 590 + 19 + 16 * 4 =
    // 673.
    for (int32_t k = start; k < next && k < kTerrainTypeCount; ++k) TerrainTypeClass[k] = c;
    // The water block is numbered as if every plain water type had 16 frames.
    start += c == kTerrainWater ? 19 + 16 * (length - 19) : length;
  }
}

void NumberPictures() {
  int32_t first[kTerrainClassCount + 1];
  first[0] = 0;
  for (int c = 0; c < kTerrainClassCount; ++c) {
    // A class owns the pictures of its plain types and of its blends with higher classes; the
    // higher class borrows the latter. Class 3 starts at picture 29 and owns 11 + 12, so class 4
    // starts at 52.
    int32_t higher = 0;
    for (int d = c + 1; d < kTerrainClassCount; ++d) higher += BlendCount(c, d);
    first[c + 1] = first[c] + PlainCount(c) + higher;
  }
  for (int c = 0; c < kTerrainClassCount; ++c) {
    const TerrainClass& t = g_TerrainClasses[c];
    for (int32_t k = t.groupStart[0]; k < t.plainEnd; ++k) TerrainTypePicture[k] = first[c] + k - t.groupStart[0];
    if (c == kTerrainWater) {
      // Water beyond its plain types has no picture of its own.
      for (int32_t k = t.plainEnd; k < kTerrainTypeCount; ++k) TerrainTypePicture[k] = 0;
      break;
    }
    // Reserved type k shows the first plain picture of class k but still belongs to this class,
    // which lets the auto-tiling lay foreign ground under a border piece.
    for (int k = 0; k < 19; ++k) TerrainTypePicture[t.plainEnd + k] = first[k];
    for (int d = 0; d < kTerrainClassCount; ++d) {
      if (d == c || t.blendStart[d] == 0) continue;
      const int lo = c < d ? c : d, hi = c < d ? d : c;
      int32_t below = 0;
      for (int e = lo + 1; e < hi; ++e) below += g_TerrainClasses[lo].blendCount[e];
      const int32_t n = BlendCount(c, d);
      // Type 119 of class 3 and type 197 of class 5 are the same blend, so both get picture 29 +
      // 11 + 3 = 43; the last 3 skips the blend of classes 3 and 4.
      for (int32_t j = 0; j < n; ++j) TerrainTypePicture[t.blendStart[d] + j] = first[lo] + PlainCount(lo) + below + j;
    }
  }
}

void BuildEdgeTables() {
  for (int q = 0; q < 4; ++q) {
    const int32_t f = TerrainTypePicture[g_TerrainClasses[kEdgeClasses[q]].groupStart[3]];
    g_TerrainEdgePieceFirst[q] = f;
    g_TerrainEdgePieceLast[q] = f + 11;
    // a is the turn stored in the overlay and b the view's; each turn moves three frames on within
    // the twelve. Class 9's edge pictures start at 124, so a 3, k 1, m 1, b 1 gives 124 + 16 % 12
    // = 128.
    for (int a = 0; a < 4; ++a)
      for (int k = 0; k < 4; ++k)
        for (int m = 0; m < 3; ++m)
          for (int b = 0; b < 4; ++b) g_TerrainEdgeRotationTable[q][a][k][m][b] = f + (3 * k + m + 3 * (a + b)) % 12;
  }
}

}  // namespace

TerrainClass g_TerrainClasses[kTerrainClassCount];
int32_t TerrainTypeClass[kTerrainTypeCount];
int32_t TerrainTypePicture[kTerrainTypeCount];
TreeChance g_TreeChance[kTerrainClassCount];
int32_t g_TerrainEdgePieceFirst[4];
int32_t g_TerrainEdgePieceLast[4];
int32_t g_TerrainEdgeRotationTable[4][4][4][3][4];

// Copying the rows also sets the scales back to 0. After this call alone TerrainClassOfType
// answers 0 for every type, until NumberTypes has run.
void TerrainTablesReset() {
  std::memset(g_TerrainClasses, 0, sizeof g_TerrainClasses);
  for (int c = 0; c < kTerrainClassCount; ++c) {
    TerrainClass& t = g_TerrainClasses[c];
    t.trackCostFactor = kClassRows[c].factor;
    for (int g = 0; g < 4; ++g) t.groupCount[g] = kClassRows[c].groups[g];
    for (const auto& b : kClassRows[c].blends)
      if (b[1] > 0) t.blendCount[b[0]] = b[1];
  }
  std::memcpy(g_TreeChance, kTreeRows, sizeof g_TreeChance);
  std::memset(TerrainTypeClass, 0, sizeof TerrainTypeClass);
  std::memset(TerrainTypePicture, 0, sizeof TerrainTypePicture);
}

void TerrainTablesInit() {
  TerrainTablesReset();
  for (TreeChance& row : g_TreeChance) {
    int32_t sum = 0;
    for (int i = 0; i < 32; ++i) sum += row.weights[i];
    // Scaled weights add up to 10000 per row: with a sum of 40, a weight of 10 counts 2500. Rows
    // with percentage 0 still carry one weight of 1, which keeps the divisor from being 0.
    row.scale = 10000.0f / static_cast<float>(sum);
  }
  NumberTypes();
  NumberPictures();
  BuildEdgeTables();
  // The first water picture is 227, so the offset is -227 and brings it to 0. It can only be taken
  // once NumberPictures has run.
  g_TerrainImageLists.waterImageOffset = -TerrainTypePicture[g_TerrainClasses[kTerrainWater].groupStart[0]];
}
