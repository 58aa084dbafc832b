/*
 * Pins exact entries of the cargo and station improvement tables, so a changed row or formula
 * fails here. Tests that read g_CargoTypes call CargoTypesInit first, because it fills the derived
 * columns; the name texts and improvement rows are read without it.
 */
#include "sim/stations/cargo_type.h"

#include <gtest/gtest.h>

#include "sim/stations/station_improvement.h"

namespace {

TEST(CargoTypes, StartUpScalesValuesByTruncatedDoubleProduct) {
  CargoTypesInit();
  struct Case { int kind; uint32_t value; } cases[] = {
      {7, 58799}, {43, 1400}, {13, 64399}, {24, 60199}, {0, 78400}, {44, 0}};
  for (const Case& c : cases) EXPECT_EQ(+g_CargoTypes[c.kind].baseValue, c.value) << "kind " << c.kind;
}

TEST(CargoTypes, LifetimeMinutesOnlyForCountedKinds) {
  // Other tests in the same process may have run this already, so a repeated call must not
  // compound its results.
  CargoTypesInit();
  // 500 days x 1440 minutes.
  EXPECT_EQ(+g_CargoTypes[0].lifetimeMinutes, 720000u);
  for (int k = 0; k < kCargoCounted; ++k)
    EXPECT_EQ(+g_CargoTypes[k].lifetimeMinutes, +g_CargoTypes[k].lifetimeDays * 1440) << k;
  EXPECT_EQ(+g_CargoTypes[44].lifetimeMinutes, 0u);
  EXPECT_EQ(+g_CargoTypes[45].lifetimeMinutes, 0u);
}

TEST(CargoTypes, GroupFlagOnlyOnInterchangeableKinds) {
  CargoTypesInit();
  for (int k = 0; k < kCargoTypeCount; ++k) EXPECT_EQ(+g_CargoTypes[k].groupFlag, (k >= 36 && k <= 42) ? 1 : 0) << k;
}

TEST(CargoTypes, WaitingImprovementsNameTheirRows) {
  CargoTypesInit();
  struct Case { int kind; const char* code; } cases[] = {
      {1, "POST"}, {4, "REFRIG"}, {28, "REFRIG"}, {7, "WAREH"}, {14, "LIQUID"}, {21, "GRAIN"}};
  // waitingImprovement is an index into g_StationImprovements, so reordering those rows breaks the
  // link; kinds 4 and 28 share one row.
  for (const Case& c : cases)
    EXPECT_STREQ(g_StationImprovements[g_CargoTypes[c.kind].waitingImprovement].code, c.code) << c.kind;
}

TEST(CargoTypes, NameTexts) {
  EXPECT_EQ(g_CargoNameTexts[0], 848);
  EXPECT_EQ(g_CargoNameTextsAlt[31], 915);
  EXPECT_EQ(g_CargoNameTexts[32], 3290);
  EXPECT_EQ(g_CargoNameTextsAlt[43], 3281);
  EXPECT_EQ(g_CargoNameTexts[45], 881);
  EXPECT_EQ(g_CargoNameTextsAlt[44], 916);
}

TEST(StationImprovements, ExclusionMasksAsStored) {
  // Each mask is a bit set: row 0's 6 is bits 1 and 2, row 16's 32768 is bit 15.
  const uint32_t masks[kStationImprovementCount] = {6, 4, 0, 0, 8, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 32768, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < kStationImprovementCount; ++i) EXPECT_EQ(+g_StationImprovements[i].exclusionMask, masks[i]) << i;
  EXPECT_EQ(+g_StationImprovements[22].present, 0u);
  EXPECT_EQ(+g_StationImprovements[22].firstYear, 9999u);
}

}  // namespace
