/*
 * Resets the building kind table and compares ten sample rows, field by field, with literal
 * values.
 */
#include "world/buildings/building_kind_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BuildingKindTable, RowsAsGiven) {
  // Restores the table's starting values first, so changes made by an earlier test cannot affect
  // the comparison.
  BuildingKindTableReset();
  // refused lists, in ascending order, the terrain numbers from 0 to 18 that the row does not
  // allow.
  struct Case { int kind, sound, flag, sizeWeight, firstYear, fLo, fHi, sLo, sHi; const char* refused; } cases[] = {
      {0, 60, 0, 0, 1800, 0, 2, 0, 1, ""},
      {1, 65, 1, 3, 1910, 0, 2, 0, 1, "8 9 10 11 18"},
      {6, 48, 1, 2, 1800, 0, 0, 0, 1, "1 2 8 9 10 11 12 18"},
      {16, 53, 1, 3, 1800, 0, 1, 0, 0, "1 2 8 9 10 11 12 18"},
      {18, 0, 0, 1, 1800, 0, 2, 0, 1, "8 9 10 11 18"},
      {21, 49, 1, 2, 1800, 1, 2, 0, 2, "8 9 10 11 18"},
      {28, 69, 1, 2, 1800, 0, 2, 0, 1, "8 9 10 11"},
      {38, 120, 0, 2, 1800, 0, 2, 0, 1, "8 9 10 11 18"},
      {47, 123, 0, 2, 1800, 0, 2, 0, 1, "8 9 10 11 18"},
      {52, 0, 1, 2, 1800, 0, 2, 0, 1, "8 9 10 11 18"},
  };
  for (const Case& c : cases) {
    const BuildingKindRow& r = BuildingKindTable[c.kind];
    SCOPED_TRACE(c.kind);
    // The unary plus makes a promoted copy, so gtest prints a number and binds no reference to the
    // field itself.
    EXPECT_EQ(+r.sound, c.sound);
    EXPECT_EQ(+r.flag, c.flag);
    EXPECT_EQ(+r.weightPercent, 100u);
    EXPECT_EQ(+r.sizeWeight, c.sizeWeight);
    EXPECT_EQ(+r.firstYear, c.firstYear);
    EXPECT_EQ(+r.featureClassLow, c.fLo);
    EXPECT_EQ(+r.featureClassHigh, c.fHi);
    EXPECT_EQ(+r.slopeClassLow, c.sLo);
    EXPECT_EQ(+r.slopeClassHigh, c.sHi);
    std::string refused;
    for (int t = 0; t < 19; ++t)
      if (!r.allowedTerrain[t]) refused += (refused.empty() ? "" : " ") + std::to_string(t);
    EXPECT_EQ(refused, c.refused);
  }
}

}  // namespace
