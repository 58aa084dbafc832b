// Terrain classes and the numbering of the 673 terrain types (saved maps and
// games store the type numbers), the picture of each type, and the chances of
// scrub per class.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kTerrainClassCount = 19;
constexpr int kTerrainTypeCount = 673;
constexpr int kTerrainWater = 18;

#pragma pack(push, 1)
struct TerrainClass {
  float trackCostFactor;
  int32_t groupStart[4];    // derived: first type of groups 0..3
  int32_t plainEnd;         // derived: end of the plain types, first reserved type
  int32_t blendStart[19];   // derived: first blended type shared with each class, 0 for none
  int32_t groupCount[4];
  int32_t blendCount[19];   // blended types shared with each higher class
};
struct TreeChance {
  int32_t percent;
  float scale;  // derived: 10000 / sum of the weights
  int8_t weights[32];
};
#pragma pack(pop)
CDV_RECORD_SIZE(TerrainClass, 192);
CDV_FIELD_AT(TerrainClass, groupStart, 4);
CDV_FIELD_AT(TerrainClass, plainEnd, 20);
CDV_FIELD_AT(TerrainClass, blendStart, 24);
CDV_FIELD_AT(TerrainClass, groupCount, 100);
CDV_FIELD_AT(TerrainClass, blendCount, 116);
CDV_RECORD_SIZE(TreeChance, 40);

extern TerrainClass g_TerrainClasses[kTerrainClassCount];
extern int32_t TerrainTypeClass[kTerrainTypeCount];
extern int32_t TerrainTypePicture[kTerrainTypeCount];
extern TreeChance g_TreeChance[kTerrainClassCount];

// Edge pieces of the classes 9, 10, 11 and 17 turn with the view: their
// first and last pictures, and the picture for [class][stored quarter]
// [rotation][shape][view rotation].
extern int32_t g_TerrainEdgePieceFirst[4];
extern int32_t g_TerrainEdgePieceLast[4];
extern int32_t g_TerrainEdgeRotationTable[4][4][4][3][4];

// Restores the compiled-in rows (derived columns 0).
void TerrainTablesReset();
// Numbers the types, fills the class and picture tables, the edge-piece
// tables and the scrub scales.
void TerrainTablesInit();

// The class of a terrain type; a type past the table (a damaged file) counts
// as class 0.
inline int TerrainClassOfType(int type) {
  return type >= 0 && type < kTerrainTypeCount ? TerrainTypeClass[type] : 0;
}
