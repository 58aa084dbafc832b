/*
 * Checks the per-cell values UpdateMapHighlight builds from the current tool, the hovered cell or
 * city and a previewed building, along with the corner index of rotated views and the border
 * overlays between territories. The highlight tests set those globals, call UpdateMapHighlight(0)
 * to rebuild, read MapHighlight cell by cell, and pass 1 to drop the result. The border tests
 * change the territory of cells and read back each cell's overlay list. Because the inputs are
 * globals, each test or its fixture puts back what it changed there.
 */
#include "screens/main/map_highlight.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "screens/tools/build_tools.h"
#include "tests/world/world_test_fixture.h"
#include "world/buildings/building.h"
#include "world/state/calendar.h"
#include "world/towns/city.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/towns/territory.h"
#include "world/towns/territory_borders.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_index.h"

namespace {

TEST(VertexIndex, CornersOfRotatedViews) {
  const int32_t w = g_MapWidth, h = g_MapHeight;
  g_MapWidth = 10;
  g_MapHeight = 6;
  const int32_t cases[][4] = {{0, 0, 0, 0}, {0, 0, 1, 63}, {0, 0, 2, 64}, {0, 0, 3, 5},
                              {9, 5, 0, 64}, {9, 5, 1, 5}, {9, 5, 2, 0}, {9, 5, 3, 63}};
  // The expected values fit a row stride of one more than the cells across the view. On the 10 by
  // 6 map, cell (9, 5) unturned is 5 * 11 + 9 = 64, while a quarter turn has 6 cells across, so
  // (0, 0) at r1 is 9 * 7 + 0 = 63.
  for (auto& c : cases) EXPECT_EQ(VertexIndex(c[0], c[1], c[2]), c[3]) << c[0] << "," << c[1] << " r" << c[2];
  // There is no fixture here to restore the size. The loop uses EXPECT, so these lines still run
  // after a wrong case.
  g_MapWidth = w;
  g_MapHeight = h;
}

class Highlight : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    Tool(0, 0, 0);
    // Minus one stands for a pointer over no cell, which keeps a brush tool from lighting
    // anything.
    HoverTile = {-1, -1};
    HoveredStationBuilding = HoveredCity = 0;
    PreviewBuilding = 0;
    g_PreviewStationAnchor = {-1, -1};
  }
  void TearDown() override {
    // Switching off also resets the highlight field of lit buildings, so it comes before the base
    // fixture's teardown.
    UpdateMapHighlight(1);
    StandInSetSettingsWord(17 * 4, 0);
    Tool(0, 0, 0);
    HoverTile = {-1, -1};
    HoveredStationBuilding = HoveredCity = 0;
    PreviewBuilding = 0;
    NewWorld::TearDown();
  }
  static void Tool(int32_t mode, int32_t p1, int32_t p2) {
    BuildToolMode = mode;
    BuildToolParams[0] = p1;
    BuildToolParams[1] = p2;
  }
  // Cells are stored row by row. Neither the buffer nor the range is checked, so MapHighlight must
  // exist and the cell must be on the map.
  static int At(int32_t x, int32_t y) { return MapHighlight[y * g_MapWidth + x]; }
  static int Lit() {
    int n = 0;
    for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) n += MapHighlight[i] != 0;
    return n;
  }
  // Takes the first fitting type from the table instead of a fixed number, and returns -1 if there
  // is none, which callers must check before placing a building.
  static int FindType(bool station) {
    for (int t = 0; t < kBuildingTypeCount; ++t) {
      const BuildingType& bt = g_BuildingTypes[t];
      if (station ? bt.stationSize == 0 : (bt.stationSize < 0 && bt.width == 1 && bt.height == 1 &&
                                           (bt.footprint[9][9] & 0x043)))
        return t;
    }
    return -1;
  }
  // Makes only the pool record and returns its id; no map cell is written. Minimum and maximum are
  // the same cell, so the building covers exactly (x, y).
  static uint32_t PlaceBuilding(int type, uint8_t kind, int32_t x, int32_t y) {
    Building b{};
    b.type = static_cast<uint8_t>(type);
    b.kind = kind;
    b.x = b.min_x = b.max_x = static_cast<int16_t>(x);
    b.y = b.min_y = b.max_y = static_cast<int16_t>(y);
    b.corner_x = static_cast<int16_t>(x);  // a one-cell house: footprint [9][9]
    b.corner_y = static_cast<int16_t>(y);
    return PoolAlloc(g_BuildingPool, &b);
  }
};

TEST_F(Highlight, NothingToShowMeansNoBuffer) {
  UpdateMapHighlight(0);
  EXPECT_EQ(MapHighlight, nullptr);
  Tool(13, 0, 0);  // a tool, but the pointer is over no cell
  UpdateMapHighlight(0);
  EXPECT_EQ(MapHighlight, nullptr);
  HoverTile = {4, 5};
  UpdateMapHighlight(0);
  ASSERT_NE(MapHighlight, nullptr);
  EXPECT_EQ(At(4, 5), 7);
  EXPECT_EQ(Lit(), 1);
  // Tool and pointer are still set here, so it is the argument alone that drops the buffer.
  UpdateMapHighlight(1);
  EXPECT_EQ(MapHighlight, nullptr);
}

TEST_F(Highlight, BrushFootprintsByTool) {
  HoverTile = {20, 20};
  // The centre gets 10 and a cell at distance 1 gets 10 - 8 * 1 / 1 = 2. The diagonals count as
  // distance 1 too, so the whole 3 by 3 block is lit.
  Tool(1, 0, 0);  // height brush, radius 1
  UpdateMapHighlight(0);
  EXPECT_EQ(At(20, 20), 10);
  EXPECT_EQ(At(21, 20), 2);
  EXPECT_EQ(At(20, 19), 2);
  EXPECT_EQ(At(21, 21), 2);  // 1.41 truncated to 1
  EXPECT_EQ(At(22, 20), 0);
  EXPECT_EQ(Lit(), 9);
  Tool(1, 1, 0);  // radius 2: 10 - 8 d / 2
  UpdateMapHighlight(0);
  EXPECT_EQ(At(20, 20), 10);
  EXPECT_EQ(At(21, 20), 6);
  EXPECT_EQ(At(22, 20), 2);
  // Paint has no falloff: the corners carry the same 7 as the rest of the square.
  Tool(9, 1, 6);  // terrain paint: the square of radius 1
  UpdateMapHighlight(0);
  EXPECT_EQ(At(19, 19), 7);
  EXPECT_EQ(At(21, 21), 7);
  // The radius 2 brush had reached this cell (2.24 truncated to 2), so a zero here also shows that
  // a rebuild starts from an empty map.
  EXPECT_EQ(At(22, 21), 0);
  EXPECT_EQ(Lit(), 9);
}

TEST_F(Highlight, StationCatchmentMarksTheHousesItWouldServe) {
  const int stationType = FindType(true), houseType = FindType(false);
  ASSERT_GE(stationType, 0);
  ASSERT_GE(houseType, 0);
  // One cell from the first anchor, and so inside its radius of 2; the second house is well
  // outside it.
  const uint32_t near = PlaceBuilding(houseType, 3, 21, 20);
  const uint32_t far = PlaceBuilding(houseType, 3, 30, 30);
  // The preview's own cells lie far off; its catchment is around the anchor.
  PreviewBuilding = static_cast<int32_t>(PlaceBuilding(stationType, 0, 45, 5));
  g_PreviewStationType = stationType;
  g_PreviewStationAnchor = {20, 20};
  HoverTile = {20, 20};
  Tool(14, stationType, 0);
  UpdateMapHighlight(0);
  EXPECT_EQ(GetBuilding(near)->highlight, 34);
  EXPECT_EQ(GetBuilding(far)->highlight, 0);
  EXPECT_EQ(g_BuildingsHighlighted, 1);
  EXPECT_EQ(At(22, 20), 7);  // radius 2 around the anchor
  EXPECT_EQ(At(23, 20), 0);
  // The preview moves away: the house leaves the disc.
  g_PreviewStationAnchor = {40, 40};
  HoverTile = {40, 40};
  UpdateMapHighlight(0);
  EXPECT_EQ(GetBuilding(near)->highlight, 0);
  EXPECT_EQ(At(40, 42), 7);
  // Switching off clears every building highlight.
  g_PreviewStationAnchor = {29, 30};
  // The pointer is still at (40, 40). Only the anchor moved, to one cell from the far house, so
  // the catchment follows the anchor and not the pointer.
  UpdateMapHighlight(0);
  EXPECT_EQ(GetBuilding(far)->highlight, 34);
  UpdateMapHighlight(1);
  EXPECT_EQ(GetBuilding(far)->highlight, 0);
  EXPECT_EQ(g_BuildingsHighlighted, 0);
}

TEST_F(Highlight, HoveredCityAndMapLabel) {
  City c{};
  c.kind = 0;
  c.size_class = 0;  // radius 4
  c.x = c.y = 20;
  // The town's bounds are a 9 by 9 square of 81 cells, so the count of 49 below can only come from
  // the disc test within them.
  c.min_x = c.min_y = 16;
  c.max_x = c.max_y = 24;
  const uint32_t town = PoolAlloc(g_CityPool, &c);
  HoveredCity = static_cast<int32_t>(town);
  UpdateMapHighlight(0);
  ASSERT_NE(MapHighlight, nullptr);
  EXPECT_EQ(At(20, 20), 5);
  EXPECT_EQ(At(24, 20), 5);
  EXPECT_EQ(At(23, 23), 0);  // 18 > 16
  EXPECT_EQ(Lit(), 49);      // the lattice points of the disc of radius 4
  // A map label shows nothing, not even the building cells of the display
  // option.
  GetCity(town)->kind = 2;
  // With the option on, the building cell set below would light up by itself, so an empty map
  // proves that the label suppresses it.
  StandInSetSettingsWord(17 * 4, 1);
  MapCellAt(3, 3)->b2 |= kCellBuilding;
  UpdateMapHighlight(0);
  ASSERT_NE(MapHighlight, nullptr);
  EXPECT_EQ(Lit(), 0);
  // With no city hovered, the same option and cell give the 5 that was held back.
  HoveredCity = 0;
  UpdateMapHighlight(0);
  EXPECT_EQ(At(3, 3), 5);
}

TEST_F(Highlight, TrafficViewIsCapped) {
  g_GameState.date.year = 1850;
  g_GameState.clock = DateToMinutes(1850, 1, 1, 0, 0);  // early in a year: k = 0.01
  TrackPiece piece{};
  // Far beyond what the scale can show, so this piece must stop at 31, while the second one stays
  // below the cap.
  piece.traffic_year = 10000;
  MapCellAt(5, 5)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
  piece.traffic_year = 300;
  piece.traffic_last_year = 250;
  MapCellAt(6, 5)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
  // The fixture left the pointer over no cell: unlike the brushes, this view needs no hovered
  // cell.
  Tool(17, 3, 0);
  UpdateMapHighlight(0);
  ASSERT_NE(MapHighlight, nullptr);
  EXPECT_EQ(At(5, 5), 31);
  EXPECT_EQ(At(6, 5), 5);
  EXPECT_EQ(Lit(), 2);
}

// Starts with three shown territories and every cell in territory 1, so there is no border until a
// test changes a cell.
class TerritoryBorders : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    for (uint32_t want = 1; want <= 3; ++want) {
      Territory t{};
      t.main = 1;
      t.shown = 1;
      const uint32_t id = PoolAlloc(g_TerritoryPool, &t);
      // The tests write the ids 1 to 3 as plain numbers, so the pool must hand them out in this
      // order.
      ASSERT_EQ(id, want);
      GetTerritory(id)->id = id;
    }
    for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) g_MapCells[i].territory = 1;
  }
  // (frame, quarter) of the cell's border overlays, in list order.
  static std::vector<std::pair<int, int>> Borders(int32_t x, int32_t y) {
    std::vector<std::pair<int, int>> out;
    // Overlays of other layers can share the list, so they are skipped and only the territory ones
    // are compared.
    for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
      if (TileOverlayLayerOf(*o) == kOverlayTerritory) {
        EXPECT_EQ(TileOverlayImageSet(*o), 1);
        out.emplace_back(TileOverlayFrame(*o), o->b2);
      }
    return out;
  }
};

// A border belongs to the cell with the lower id. Cell (10, 10) in territory 1 draws toward both
// neighbours, the 2-cell draws only toward 3, and the 3-cell draws nothing, so no edge is doubled.
TEST_F(TerritoryBorders, DrawnOnceByTheLowerId) {
  MapCellAt(10, 9)->territory = 2;   // north of (10, 10)
  MapCellAt(11, 10)->territory = 3;  // east of it
  UpdateTerritoryBorders(0, 0, 49, 49);
  // Toward 2 first (one side, north: quarter 1), then toward 3 (one side,
  // east: quarter 0); each new overlay goes before the earlier one.
  const std::vector<std::pair<int, int>> own = {{1, 0}, {1, 1}};
  EXPECT_EQ(Borders(10, 10), own);
  // The 2-cell sees 3 only at its south-east corner, and nothing toward 1.
  const std::vector<std::pair<int, int>> two = {{0, 3}};
  EXPECT_EQ(Borders(10, 9), two);
  EXPECT_TRUE(Borders(11, 10).empty());
  EXPECT_TRUE(Borders(30, 30).empty());
  // Painting the 3-cell back to 1 and (30, 30) to 2 moves the borders.
  PaintTerritoryRect(11, 10, 1, 1, 1);
  // No call to UpdateTerritoryBorders follows: painting must itself refresh the cells around the
  // rectangle, since (29, 29) and (30, 29) lie outside it.
  PaintTerritoryRect(30, 30, 1, 1, 2);
  const std::vector<std::pair<int, int>> north = {{1, 1}};
  EXPECT_EQ(Borders(10, 10), north);
  EXPECT_TRUE(Borders(10, 9).empty());
  EXPECT_EQ(Borders(29, 29).size(), 1u);  // a lone corner toward the 2-cell
  const std::vector<std::pair<int, int>> south = {{1, 3}};
  EXPECT_EQ(Borders(30, 29), south);
}

TEST_F(TerritoryBorders, PaintedTerritoryIsHighlighted) {
  // The arguments are corner, width, height and id: columns 5 to 6 and rows 5 to 7, six cells in
  // all, with (7, 7) just outside.
  PaintTerritoryRect(5, 5, 2, 3, 2);
  EXPECT_EQ(MapCellAt(6, 7)->territory, 2);
  EXPECT_EQ(MapCellAt(7, 7)->territory, 1);
  BuildToolMode = 18;
  BuildToolParams[0] = 0;
  BuildToolParams[1] = 1;  // the second shown territory: id 2
  UpdateMapHighlight(0);
  ASSERT_NE(MapHighlight, nullptr);
  int lit = 0;
  for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) lit += MapHighlight[i] == 7;
  EXPECT_EQ(lit, 6);
  // This fixture does not clear the highlight or the tool in a teardown, so the test does it.
  UpdateMapHighlight(1);
  BuildToolMode = 0;
}

}  // namespace
