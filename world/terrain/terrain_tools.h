// The map editor's terrain tools on the world: the flood fill (also the
// flooding of a territory by a scenario event), the replace tool, the hill
// brush and the sea-level flood. Terrain "type" here is a cell's terrain
// class 0-18 (18 water).
#pragma once
#include <cstdint>

// The level argument that asks for the clicked cell's own level.
constexpr int32_t kFillOwnLevel = -999999;
// The sea level of TerrainFloodBelowSeaLevel.
constexpr int32_t kSeaLevel = -1;

// Fills the area connected to (x, y) through its four edge neighbours with a
// terrain class. Modes: 0 cells whose corner sum is at least the reference,
// 1 at most, 3 as 1 but flooding (trains, stations, track and buildings on
// the cells go, clearing for nobody), any other the clicked cell's class.
// With preview set the world stays as it is and every cell that would change
// is marked 7 in g_TerrainPreviewMarks. A class outside 0-18, a cell off the
// map, or buffers that cannot be had change nothing.
void TerrainFloodFill(int32_t x, int32_t y, int32_t terrainClass, int32_t fillMode, int32_t preview, int32_t level);
// Repaints every cell of the map that passes the fill's test (modes 0 and 1
// by corner sums, others by the clicked cell's class), connected or not.
void TerrainLevelArea(int32_t x, int32_t y, int32_t terrainClass, int32_t fillMode, int32_t preview);
// Paints the land (classes 1-7) of the rectangle with a random mix of land
// classes weighted by band 0-17 (low to high ground); another band does
// nothing. Draws from the game generator.
void TerrainHillBrush(int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t band);
// Turns every cell whose four corners are at or below the sea level into
// water, raising its corners below it to the sea level.
void TerrainFloodBelowSeaLevel();

// Whether a cell passes the fill's test against a reference: the corner sum
// for modes 0, 1 and 3, the class otherwise. The fill, the replace tool and
// their previews all ask this.
struct FillReference {
  int32_t mode;
  int32_t sum;    // the reference corner sum (level x 4)
  int32_t level;  // the height water cells are set to
  int32_t cls;    // the reference class for class modes
};
// The reference of a click at (x, y); level kFillOwnLevel takes the cell's.
// byClass reports modes that compare classes (the replace tool also counts
// mode 3 among them).
FillReference TerrainFillReference(int32_t x, int32_t y, int32_t mode, int32_t level, bool sumModes3);
bool TerrainFillMatches(const FillReference& ref, int32_t x, int32_t y, bool sumModes3);
// The sum of a cell's four corner heights, and its level (the sum / 4
// rounded toward minus infinity).
int32_t CellCornerSum(int32_t x, int32_t y);
inline int32_t FloorDiv4(int32_t v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }

// The fill's explicit stack (one fill at a time); false when empty or full.
bool FloodStackPush(int32_t x, int32_t y);
bool FloodStackPop(int32_t* x, int32_t* y);

// Where previews mark the cells they would change (one byte per cell,
// y * width + x): the presentation points it at its highlight before asking
// for a preview. Null marks nothing.
extern uint8_t* g_TerrainPreviewMarks;
constexpr uint8_t kTerrainPreviewMark = 7;

// Set by the flood fill while it runs: the first lets track removal pass a
// failed drawing rebuild and area clearing skip its ownership, link and cash
// checks; the second defers the station-network regrouping of track removal.
extern int32_t g_FloodFillLetPass;
extern int32_t g_FloodFillDeferNetworks;
