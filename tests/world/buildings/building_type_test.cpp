/*
 * Checks the table of building types that BuildingTypesInit completes, then the geometry and
 * random selection built on it. A footprint is a 10 x 10 grid packed towards row 9 and column 9,
 * where cell (i, j) sits in row 9 - j, column 9 - i. The corner is the map position of row 9,
 * column 9, found by adding half the size, rounded down, to the origin; anchor searches and
 * map-fit tests work from that mapping. The last test compares every row with expected sizes,
 * costs and pictures and with the rules on which cell bits may appear.
 */
#include "world/buildings/building_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/random.h"
#include "world/buildings/building.h"
#include "tests/world/state/static_data_world.h"
#include "world/state/game_data_access.h"

namespace {

class BuildingTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInReset();
    BuildingTypesInit();
  }
};

// The main cell is given as (i, j), counted back from the corner. For type 0, (2, 1) means row 8,
// column 7, which is the 0x021 cell expected in GivenFootprints.
TEST_F(BuildingTypes, DerivedColumnsOfTheRowsWorkedThrough) {
  struct Case { int type; int width, height, mainI, mainJ; } cases[] = {
      {0, 4, 2, 2, 1},   // sta10: the house is the only solid cell
      {1, 3, 3, 1, 1},   // sta11
      {33, 6, 7, 1, 2},  // grain: even span, centre candidate empty, second pass wins
      {84, 4, 5, 1, 3},  // port_: centre candidate empty, second pass finds the dock
      {90, 2, 1, 1, 0},  // th1ab
      {98, 2, 3, 1, 2},  // com1a
  };
  for (const Case& c : cases) {
    const BuildingType& t = g_BuildingTypes[c.type];
    SCOPED_TRACE(c.type);
    EXPECT_EQ(+t.width, c.width);
    EXPECT_EQ(+t.height, c.height);
    EXPECT_EQ(+t.mainCellI, c.mainI);
    EXPECT_EQ(+t.mainCellJ, c.mainJ);
  }
}

TEST_F(BuildingTypes, DerivedBytesSitWhereOtherCodeReadsThem) {
  // Reads raw bytes on purpose: a change to the record's layout would pass the tests that use
  // field names, but not this one.
  const uint8_t* row = reinterpret_cast<const uint8_t*>(&g_BuildingTypes[33]);
  EXPECT_EQ(row[19], 6);
  EXPECT_EQ(row[20], 7);
  EXPECT_EQ(row[21], 1);
  EXPECT_EQ(row[22], 2);
  // Footprint cell (i, j) at 23 + 2 (9 - i) + 20 (9 - j): grain's row 8, column 7 is solid.
  uint16_t cell;
  // The offset is 23 + 14 + 160 = 197, which is odd, so the value is copied out instead of being
  // read through a uint16_t pointer. Row 8, column 7 corresponds to i = 2, j = 1.
  std::memcpy(&cell, row + 23 + 2 * 7 + 20 * 8, 2);
  EXPECT_EQ(cell, kCellSolidLand);
}

TEST_F(BuildingTypes, GivenFootprints) {
  struct Case { int type; int row; uint16_t cells[10]; } cases[] = {
      {0, 8, {0, 0, 0, 0, 0, 0, 0x00c, 0x021, 0x004, 0x00c}},
      {0, 9, {0, 0, 0, 0, 0, 0, 0, 0x010, 0, 0}},
      {1, 7, {0, 0, 0, 0, 0, 0, 0, 0x00c, 0x00c, 0}},
      {1, 9, {0, 0, 0, 0, 0, 0, 0, 0x010, 0x004, 0x004}},
      {8, 8, {0, 0, 0, 0, 0, 0, 0x008, 0x021, 0x001, 0x008}},
      {16, 8, {0, 0, 0, 0, 0, 0, 0x001, 0x021, 0x001, 0x001}},
      {33, 3, {0, 0, 0, 0, 0, 0x080, 0x080, 0x080, 0, 0}},
      {33, 8, {0, 0, 0, 0, 0x080, 0x040, 0x080, 0x001, 0x001, 0}},
      {84, 9, {0, 0, 0, 0, 0, 0, 0x100, 0x100, 0x100, 0x100}},
      {84, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0x001, 0}},
      {90, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0x001, 0x200}},
      {98, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0x200, 0}},
  };
  for (const Case& c : cases)
    for (int col = 0; col < 10; ++col)
      EXPECT_EQ(+g_BuildingTypes[c.type].footprint[c.row][col], c.cells[col]) << c.type << " row " << c.row << " col " << col;
}

TEST_F(BuildingTypes, StationAnchorAndCorner) {
  // Type 1 is 3 x 3, and 3 / 2 rounds down to 1, giving 10 + 1 = 11 on both axes.
  EXPECT_EQ(FootprintCornerX(1, 10), 11);
  EXPECT_EQ(FootprintCornerY(1, 10), 11);
  int ax = -1, ay = -1;
  // The anchor of type 1 is the 0x010 cell in row 9, column 7. With the corner at (11, 11) it lies
  // at x = 11 - 9 + 7 = 9, y = 11.
  FindStationAnchor(1, 0, 10, 10, &ax, &ay);
  EXPECT_EQ(ax, 9);
  EXPECT_EQ(ay, 11);
  int cx = -1, cy = -1;
  // The inverse step: from the anchor's map position back to the corner, from which
  // BuildingOriginX and BuildingOriginY recover the origin.
  FindFootprintAnchor(1, 9, 11, &cx, &cy);
  EXPECT_EQ(cx, 11);
  EXPECT_EQ(cy, 11);
  EXPECT_EQ(BuildingOriginX(1, cx), 10);
  EXPECT_EQ(BuildingOriginY(1, cy), 10);
  // A 4-wide footprint covers x - 1 .. x + 2.
  EXPECT_EQ(FootprintCornerX(0, 20) - 9 + 6, 19);
}

TEST_F(BuildingTypes, GeometryOfABuildingRecord) {
  Building b{};
  b.type = 33;  // grain, 6 x 7
  // Both axes add 3 although the sizes differ, since 6 / 2 and 7 / 2 both give 3.
  EXPECT_EQ(BuildingCornerX(&b, 10), 13);
  EXPECT_EQ(BuildingCornerY(&b, 10), 13);
  EXPECT_EQ(BuildingOriginXOf(&b, 13), 10);
  EXPECT_EQ(BuildingOriginYOf(&b, 13), 10);
  b.type = 250;  // a type byte from a file beyond the table: the last type (8 x 10)
  // The 8 x 10 size adds 4 and 5, which shows that an index past the end is brought back to the
  // last row rather than used as it is.
  EXPECT_EQ(BuildingCornerX(&b, 10), 14);
  EXPECT_EQ(BuildingCornerY(&b, 10), 15);
}

TEST_F(BuildingTypes, AnchorSearchLeavesOutputsWithoutAnchor) {
  // A value the search would not produce here shows whether the outputs were touched. Type 25 has
  // no anchor cell, so a caller must set its variables beforehand to recognise that case.
  int cx = -7, cy = -7;
  FindFootprintAnchor(25, 4, 4, &cx, &cy);
  EXPECT_EQ(cx, -7);
  EXPECT_EQ(cy, -7);
}

TEST_F(BuildingTypes, EveryStationPlacementRoundTripsThroughItsAnchor) {
  for (int t = 0; t < 24; ++t) {
    int ax = 0, ay = 0, cx = 0, cy = 0;
    // A station's type number is size * 8 + orientation, so the remainder is the orientation and
    // the quotient the size.
    FindStationAnchor(t % 8, t / 8, 30, 40, &ax, &ay);
    FindFootprintAnchor(t, ax, ay, &cx, &cy);
    EXPECT_EQ(BuildingOriginX(t, cx), 30) << t;
    EXPECT_EQ(BuildingOriginY(t, cy), 40) << t;
  }
}

TEST_F(BuildingTypes, FootprintFitsMapTestsOnlySolidAndFieldCells) {
  StaticDataWorld world;
  // Valid coordinates run from 0 to 59 on both axes.
  ASSERT_TRUE(MapGridCreate(60, 60));
  EXPECT_TRUE(FootprintFitsMap(1, 3, 33));   // only field borders fall at x = -1
  // At x = 0 the corner is at 3, so column 5 falls at 3 - 9 + 5 = -1, and row 8 holds 0x040 there.
  // One cell further right only column 4 is outside, with border cells that may hang over the
  // edge.
  EXPECT_FALSE(FootprintFitsMap(0, 3, 33));  // a field cell falls at x = -1
  EXPECT_TRUE(FootprintFitsMap(59, 59, 25));
  EXPECT_FALSE(FootprintFitsMap(60, 5, 25));
  EXPECT_TRUE(FootprintFitsMap(57, 53, 33));   // only a field border falls at x = 60
  // The corner is at 61, which puts column 8 at x = 60, and row 8 has a solid cell in that column.
  // At 57 it was column 9 that reached 60.
  EXPECT_FALSE(FootprintFitsMap(58, 53, 33));
}

TEST_F(BuildingTypes, EffectPointListsFilled) {
  uint32_t total = 0;
  for (int t = 0; t < kBuildingTypeCount; ++t) {
    const BuildingType& bt = g_BuildingTypes[t];
    // Each type has room for four emitter indices. They point into g_BuildingEffectPoints, and
    // every entry must name the same type in return.
    EXPECT_LE(+bt.emitterCount, 4u);
    for (uint32_t k = 0; k < bt.emitterCount; ++k) EXPECT_EQ(g_BuildingEffectPoints[bt.emitters[k]].type, t);
    total += bt.emitterCount;
  }
  // The sum catches an effect point that no type lists, which the loop cannot notice by itself.
  EXPECT_EQ(total, 33u);
  EXPECT_EQ(+g_BuildingTypes[57].emitterCount, 3u);
  EXPECT_EQ(+g_BuildingTypes[57].emitters[2], 2);
}

// A seed whose first draw of Random (1, 24) gives n.
uint32_t SeedDrawing(int n) {
  // Tries seeds upwards until one fits, so n must lie within 1 to 24 or the loop never ends. The
  // successful draw has already advanced the generator, hence callers set the returned seed again.
  for (uint32_t s = 1;; ++s) {
    SetRandomSeed(s);
    if (Random(1, 24) == n) return s;
  }
}

TEST_F(BuildingTypes, TypeOfKind) {
  // With 0 as the second argument the choice is fixed. Kind 0 yields type 1, not type 0.
  EXPECT_EQ(BuildingTypeOfKind(0, 0), 1);
  // Kinds run from 0 to 48, and values outside that range on either side fall back to type 25.
  EXPECT_EQ(BuildingTypeOfKind(60, 0), 25);
  EXPECT_EQ(BuildingTypeOfKind(-3, 0), 25);
  EXPECT_EQ(BuildingTypeOfKind(22, 0), 24);
  EXPECT_EQ(BuildingTypeOfKind(16, 0), 33);
  EXPECT_EQ(BuildingTypeOfKind(48, 0), 120);
  SetRandomSeed(SeedDrawing(8));
  // Kind 18 has eight types, and the draw wraps around them: 8 selects the last, 32, and 9 starts
  // again at 25.
  EXPECT_EQ(BuildingTypeOfKind(18, 1), 32);
  SetRandomSeed(SeedDrawing(9));
  EXPECT_EQ(BuildingTypeOfKind(18, 1), 25);
  // A kind of one type draws nothing.
  SetRandomSeed(77);
  EXPECT_EQ(BuildingTypeOfKind(22, 1), 24);
  // An unchanged seed is the proof that the generator was not called.
  EXPECT_EQ(GetRandomSeed(), 77u);
}

TEST_F(BuildingTypes, TypeOfKindSharesTheDrawsEvenly) {
  // Both 8 and 4 divide 24, so the full range of draws can be shared exactly: three hits for each
  // of eight types, six for each of four.
  struct Case { int kind; int types; } cases[] = {{18, 8}, {16, 4}, {28, 4}, {39, 8}, {40, 8}, {41, 8}, {33, 4}};
  for (const Case& c : cases) {
    int hits[kBuildingTypeCount] = {};
    for (int n = 1; n <= 24; ++n) {
      // Forces every possible draw once instead of sampling, which makes the counts exact and the
      // test repeatable.
      SetRandomSeed(SeedDrawing(n));
      ++hits[BuildingTypeOfKind(c.kind, 1)];
    }
    int kinds = 0;
    for (int t = 0; t < kBuildingTypeCount; ++t)
      if (hits[t]) {
        // Counts the different types that were hit; a type never drawn would leave this below the
        // expected number.
        ++kinds;
        EXPECT_EQ(+g_BuildingTypes[t].kind, c.kind);
        EXPECT_EQ(hits[t], 24 / c.types) << t;
      }
    EXPECT_EQ(kinds, c.types) << c.kind;
  }
}

// Expected width x height of every type, from the sizes by kind.
struct Size { int w, h; };
// Looks for the type in the numbered ranges first and falls back to its kind. Stations with an odd
// orientation are 3 x 3, those with 0 or 4 are 4 x 2, and 2 or 6 turn that to 2 x 4. Type 34, for
// instance, is kFarm[1], 6 x 6.
Size ExpectedSize(int t) {
  static const Size kStation[2] = {{4, 2}, {3, 3}};
  if (t < 24) {
    const int o = t % 8;
    if (o % 2) return kStation[1];
    return (o == 0 || o == 4) ? Size{4, 2} : Size{2, 4};
  }
  static const Size kFarm[4] = {{6, 7}, {6, 6}, {6, 7}, {6, 7}};
  static const Size kPlantation[4] = {{4, 5}, {4, 6}, {5, 5}, {5, 5}};
  static const Size kPort[4] = {{4, 5}, {5, 4}, {4, 5}, {5, 4}};
  if (t >= 33 && t <= 36) return kFarm[t - 33];
  if (t >= 48 && t <= 51) return kFarm[t - 48];
  if (t >= 79 && t <= 82) return kFarm[t - 79];
  if (t >= 62 && t <= 65) return kPlantation[t - 62];
  if (t >= 70 && t <= 73) return kPlantation[t - 70];
  if (t >= 74 && t <= 77) return kPlantation[t - 74];
  if (t >= 84 && t <= 87) return kPort[t - 84];
  // A zero size tells the caller that the types in this range differ and that it must accept
  // several shapes.
  if (t >= 90 && t <= 97) return {0, 0};  // 2 x 1 or 1 x 2
  if (t >= 98 && t <= 105) return {0, 0};  // 2 x 3, 3 x 3 or 3 x 2
  // The {0, 0} entries belong to kinds whose types are caught by the ranges above. A new type of
  // such a kind outside those ranges would return {0, 0} and be checked as if it were a town or
  // commercial building.
  static const Size kByKind[49] = {
      {0, 0}, {3, 3}, {2, 4}, {2, 1}, {1, 1}, {2, 2}, {2, 3}, {1, 1}, {3, 4}, {1, 2}, {0, 0}, {0, 0}, {1, 2},
      {3, 2}, {4, 2}, {3, 3}, {0, 0}, {3, 3}, {1, 1}, {2, 2}, {4, 4}, {2, 3}, {2, 1}, {2, 3}, {4, 5}, {3, 2},
      {1, 1}, {3, 2}, {0, 0}, {0, 0}, {0, 0}, {2, 2}, {3, 5}, {0, 0}, {2, 2}, {3, 1}, {2, 1}, {2, 4}, {10, 8},
      {0, 0}, {0, 0}, {2, 2}, {2, 2}, {2, 2}, {3, 4}, {4, 3}, {4, 4}, {3, 6}, {8, 10}};
  return kByKind[g_BuildingTypes[t].kind];
}

// Cells that have any bit of the mask.
int CountAny(const BuildingType& t, uint16_t mask) {
  int n = 0;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c)
      if (t.footprint[r][c] & mask) ++n;
  return n;
}

// Compares the whole cell value, so a cell with further bits does not match. CountAny would count
// 0x021 for either of its two bits.
int CountExactly(const BuildingType& t, uint16_t value) {
  int n = 0;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c)
      if (t.footprint[r][c] == value) ++n;
  return n;
}

bool IsFarmKind(int kind) {
  return kind == 10 || kind == 11 || kind == 16 || kind == 29 || kind == 30 || kind == 33;
}

// Most footprints and a few small columns were authored for this project;
// every row keeps the rules the table states.
TEST_F(BuildingTypes, EveryRowKeepsTheTableRules) {
  // Indexed by kind. Entry 0 is not used, because station costs depend on the size and are checked
  // separately.
  static const uint32_t kCost[49] = {0,      500000, 600000, 300000, 150000, 250000, 150000,  400000,   300000,  300000,
                                     150000, 200000, 200000, 300000, 400000, 300000, 250000,  200000,   100000,  200000,
                                     300000, 150000, 200000, 400000, 1000000, 500000, 200000, 300000,   300000,  200000,
                                     150000, 200000, 800000, 200000, 400000, 300000, 200000,  600000,   2000000, 120000,
                                     300000, 150000, 400000, 250000, 200000, 700000, 500000,  10000000, 10000000};
  static const uint8_t kPicture[49] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                       16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                       35, 36, 38, 37, 49, 53, 0,  52, 48, 39, 50, 51, 54, 55, 56};
  // One counter for each value a byte can take, so any order byte is a valid index.
  int orderUses[256] = {};
  for (int n = 0; n < kBuildingTypeCount; ++n) {
    const BuildingType& t = g_BuildingTypes[n];
    SCOPED_TRACE(std::to_string(n) + " " + t.name);
    // Stops the test before an unknown kind can index past the expected cost and picture tables.
    ASSERT_LT(t.kind, 49);
    EXPECT_EQ(std::strlen(t.name), 5u);
    // Footprint within its size, touching the top and left edges of that size.
    const Size s = ExpectedSize(n);
    // A non-zero width means one fixed size is expected; the other branches accept the possible
    // shapes of kind 39 and of the commercial types.
    if (s.w) {
      EXPECT_EQ(+t.width, s.w);
      EXPECT_EQ(+t.height, s.h);
    } else if (t.kind == 39) {
      EXPECT_TRUE((t.width == 2 && t.height == 1) || (t.width == 1 && t.height == 2));
    } else {
      EXPECT_TRUE((t.width == 2 && t.height == 3) || (t.width == 3 && t.height == 3) || (t.width == 3 && t.height == 2));
    }
    EXPECT_GE(CountAny(t, kCellSolidLand | kCellSolidWater), 1);
    // Bits only where the table allows them.
    const bool station = t.kind == 0;
    EXPECT_EQ(CountAny(t, kCellAnchor), station ? 1 : 0);
    EXPECT_EQ(CountAny(t, kCellHouse), station ? 1 : 0);
    if (station) {
      // Exactly one cell combines the house and solid bits with nothing else, and with the count
      // above it is also the only house cell.
      EXPECT_EQ(CountExactly(t, kCellHouse | kCellSolidLand), 1);
    }
    // Sizes 0 and 1 may have platform cells; size 2, types 16 to 23, must have none.
    const bool platforms = station && t.stationSize <= 1;
    if (!platforms) {
      EXPECT_EQ(CountAny(t, kCellPlatformA | kCellPlatformB), 0);
    }
    const int fieldCells = CountAny(t, kCellField | kCellFieldBorder);
    // Works in both directions: a farm kind without fields fails just as a field in any other kind
    // does.
    EXPECT_EQ(fieldCells > 0, IsFarmKind(t.kind));
    if (IsFarmKind(t.kind)) {
      const int solid = CountAny(t, kCellSolidLand);
      EXPECT_GE(solid, 1);
      EXPECT_LE(solid, 3);
    }
    const bool port = t.kind == 28;
    EXPECT_EQ(CountAny(t, kCellSolidWater) > 0, port);
    EXPECT_EQ(CountAny(t, kCellWaterBorder) > 0, port);
    EXPECT_EQ(t.dockOverlay != 0, port);
    if (CountAny(t, kCellFrontage) > 0) {
      EXPECT_GE(t.kind, 39);
      EXPECT_LE(t.kind, 41);
    }
    // Station columns.
    if (station) {
      // Ties the columns to the row number, for example type 16 is 2 * 8 + 0. Code that splits a
      // type number into size and orientation relies on this.
      EXPECT_EQ(t.stationSize * 8 + t.orientation, n);
      EXPECT_EQ(+t.cost, t.stationSize == 0 ? 50000u : t.stationSize == 1 ? 100000u : 200000u);
      EXPECT_EQ(+t.secondValue, 0u);
    } else {
      EXPECT_EQ(t.stationSize, -1);
      EXPECT_EQ(t.orientation, -1);
      EXPECT_EQ(+t.cost, kCost[t.kind]);
    }
    // One picture per kind, except the commercial buildings.
    if (t.kind == 40) {
      EXPECT_TRUE(t.picture == 40 || t.picture == 42 || t.picture == 44 || t.picture == 45 || t.picture == 46);
    } else {
      EXPECT_EQ(+t.picture, kPicture[t.kind]);
    }
    // Order bytes run with the type number outside the town and commercial types.
    const bool town = t.kind >= 39 && t.kind <= 41;
    if (!town) {
      EXPECT_EQ(+t.orderByte, n);
    }
    ++orderUses[t.orderByte];
    // Run-time columns start cleared.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(+t.imageRefs[k], 0);
  }
  // Together with the exact match for the other kinds, this makes the order bytes a permutation of
  // the type numbers: town and commercial types may swap places among themselves, but none may
  // repeat or be missing.
  for (int n = 0; n < kBuildingTypeCount; ++n) EXPECT_EQ(orderUses[n], 1) << "order byte " << n;
  // Each pair holds a type number and its expected secondValue.
  const int kSecond[][2] = {{0, 0}, {24, 30}, {60, 160}, {100, 35}};
  for (const auto& s : kSecond) EXPECT_EQ(+g_BuildingTypes[s[0]].secondValue, static_cast<uint32_t>(s[1])) << s[0];
}

}  // namespace
