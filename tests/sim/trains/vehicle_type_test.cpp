/*
 * Checks the vehicle rows and engine models set up by VehicleTablesInit, against fixed values and
 * against each other. Bodies and tenders name their model in engineModel, and models name their
 * rows in engineVehicleType and tenderVehicleType, so the links are tested from both ends. Further
 * tests hold whole tables to common rules, and one passes a row, a cargo lot and the fixed-consist
 * flag through TrainUnitWeight. Each test initialises the tables itself and so does not depend on
 * the order of the tests.
 */
#include "sim/trains/vehicle_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_unit.h"
#include "world/state/game_data_access.h"

namespace {

TEST(VehicleTables, BodiesAndTendersTakeTheirModelsYears) {
  VehicleTablesInit();
  for (const VehicleType& v : g_VehicleTypes) {
    // Cars hold -1 in engineModel, which would index before the start of g_EngineModels, so they
    // are skipped before the lookup.
    if (v.kind == kVehicleCar) continue;
    const EngineModel& m = g_EngineModels[v.engineModel];
    // The unary plus passes a promoted copy of the field instead of a reference to it, and makes a
    // byte-sized field print as a number on failure.
    EXPECT_EQ(+v.firstYear, +m.firstYear) << v.prefix;
    EXPECT_EQ(+v.lastYear, +m.lastYear) << v.prefix;
  }
  EXPECT_EQ(+g_VehicleTypes[0].firstYear, 1829);  // "sroc_", model 0
  EXPECT_EQ(+g_VehicleTypes[1].lastYear, 1851);   // its tender
}

TEST(VehicleTables, ModelsLinkToBodyAndTender) {
  VehicleTablesInit();
  // A tender of -1 means the model has none, and its tenderVehicleType is then not looked at. The
  // weights follow from the rows, at 30 for each body or tender: model 0 has both and expects 60,
  // model 3 has only a body and expects 30.
  struct Case { int model, body, tender, weight; } cases[] = {
      {0, 0, 1, 60}, {3, 6, -1, 30}, {31, 60, 61, 60}, {62, 174, -1, 30}, {63, 170, 171, 60}, {44, 74, 75, 60}};
  for (const Case& c : cases) {
    const EngineModel& m = g_EngineModels[c.model];
    EXPECT_EQ(+m.engineVehicleType, c.body) << c.model;
    EXPECT_EQ(+m.hasTender, c.tender >= 0 ? 1 : 0) << c.model;
    if (c.tender >= 0) {
      EXPECT_EQ(+m.tenderVehicleType, c.tender) << c.model;
    }
    EXPECT_EQ(+m.engineWeight, static_cast<uint32_t>(c.weight)) << c.model;
  }
  int tenders = 0;
  for (const EngineModel& m : g_EngineModels) tenders += m.hasTender;
  // The same number as the tender rows counted in EveryRowKeepsTheTableRules; adding a tender
  // changes both.
  EXPECT_EQ(tenders, 35);
}

TEST(VehicleTables, TellingRowsAsGiven) {
  VehicleTablesInit();
  // Row 88 is the car among these, with different empty and loaded weights (10 and 15); the body
  // and tender rows weigh 30 either way.
  struct Case { int row; const char* prefix; int length, empty, loaded, centre, picture, half, smoke, chimney, height; } cases[] = {
      {0, "sroc_", 22, 30, 30, 0, 70, 0, 1, 7, 46},  {1, "troc_", 14, 30, 30, 2, -1, 0, 0, 0, 0},
      {6, "etgvx", 106, 30, 30, 0, 132, 0, 0, 0, 0}, {88, "fdin1", 53, 10, 15, -1, 22, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    const VehicleType& v = g_VehicleTypes[c.row];
    EXPECT_STREQ(v.prefix, c.prefix);
    EXPECT_EQ(+v.length, c.length);
    EXPECT_EQ(+v.emptyWeight, c.empty);
    EXPECT_EQ(+v.loadedWeight, c.loaded);
    EXPECT_EQ(+v.centreOffset, c.centre);
    EXPECT_EQ(+v.listPicture, c.picture);
    EXPECT_EQ(+v.halfFrames, c.half);
    EXPECT_EQ(+v.smoke, c.smoke);
    EXPECT_EQ(+v.chimneyOffset, c.chimney);
    EXPECT_EQ(+v.smokeHeight, c.height);
  }
  EXPECT_EQ(+g_VehicleTypes[121].length, 49);
  EXPECT_EQ(+g_VehicleTypes[121].emptyWeight, 5);
  EXPECT_EQ(+g_VehicleTypes[138].loadedWeight, 20);
  EXPECT_EQ(+g_VehicleTypes[93].length, 74);
  EXPECT_EQ(+g_VehicleTypes[93].loadedWeight, 45);
  EXPECT_EQ(+g_VehicleTypes[91].firstYear, 9999);
  // Two rows with one prefix load the same picture item, which is the case the vehicle image tests
  // build on.
  EXPECT_STREQ(g_VehicleTypes[90].prefix, g_VehicleTypes[91].prefix);
  EXPECT_EQ(+g_VehicleTypes[98].firstYear, 1909);
  EXPECT_EQ(+g_VehicleTypes[103].lastYear, 1900);
  EXPECT_EQ(+g_VehicleTypes[103].firstYear, 1800);
}

// Values of the table that were authored for this project follow these rules
// on every row.
TEST(VehicleTables, EveryRowKeepsTheTableRules) {
  VehicleTablesInit();
  const uint8_t tail[8] = {0x00, 0x03, 0x99, 0x99, 0x00, 0x03, 0x00, 0x00};
  int counts[3] = {0, 0, 0};
  for (int r = 0; r < kVehicleTypeCount; ++r) {
    const VehicleType& v = g_VehicleTypes[r];
    SCOPED_TRACE(r);
    // Fatal because kind indexes counts just below, and a value above 2 would write past its three
    // elements.
    ASSERT_LE(+v.kind, 2);
    ++counts[v.kind];
    EXPECT_EQ(std::strlen(v.prefix), 5u);
    EXPECT_GT(+v.length, 0);
    EXPECT_EQ(+v.thirdYear, 9999);
    EXPECT_EQ(+v.fixedOne, 1);
    EXPECT_EQ(std::memcmp(+v.tail, tail, 8), 0);
    if (v.kind == kVehicleCar) {
      EXPECT_EQ(+v.engineModel, -1);
      EXPECT_GE(+v.cargo, 0);
      EXPECT_LT(+v.cargo, kCargoTypeCount);
      EXPECT_GE(+v.emptyWeight, 5);
      EXPECT_LE(+v.emptyWeight, 35);
      EXPECT_GE(+v.loadedWeight, 10);
      EXPECT_LE(+v.loadedWeight, 55);
      EXPECT_LE(+v.emptyWeight, +v.loadedWeight);
      EXPECT_EQ(+v.smoke, 0);
      EXPECT_LE(+v.firstYear, 9999);
    } else {
      EXPECT_EQ(+v.cargo, 127);
      // These two bounds are fatal because engineModel indexes g_EngineModels a few lines further
      // on.
      ASSERT_GE(+v.engineModel, 0);
      ASSERT_LT(+v.engineModel, kEngineModelCount);
      EXPECT_EQ(+v.emptyWeight, 30);
      EXPECT_EQ(+v.loadedWeight, 30);
      // Smoke needs both a body and a model of class 0: row 0 smokes, while its tender, row 1, has
      // the same model and does not.
      const bool steamBody = v.kind == kVehicleBody && g_EngineModels[v.engineModel].engineClass == 0;
      EXPECT_EQ(+v.smoke, steamBody ? 1 : 0);
      if (v.kind == kVehicleTender) {
        EXPECT_EQ(+v.listPicture, -1);
      }
    }
  }
  // The three counts add up to 175, the whole of kVehicleTypeCount, so a new row has to be entered
  // here under its kind.
  EXPECT_EQ(counts[kVehicleBody], 66);
  EXPECT_EQ(counts[kVehicleTender], 35);
  EXPECT_EQ(counts[kVehicleCar], 74);
}

// The list picture numbers one small side view per vehicle: every body and
// car has its own, so no train row shows one vehicle as another.
TEST(VehicleTables, EveryBodyAndCarHasItsOwnListPicture) {
  VehicleTablesInit();
  // Maps a picture number to the row that claimed it, with -1 for unclaimed, so a clash can name
  // both rows.
  std::vector<int> owner(1024, -1);
  for (int r = 0; r < kVehicleTypeCount; ++r) {
    const int p = g_VehicleTypes[r].listPicture;
    // Tenders all hold -1 as their picture, so they are passed over before the range checks that
    // guard the index into owner.
    if (g_VehicleTypes[r].kind == kVehicleTender) continue;
    ASSERT_GE(p, 0) << r;
    ASSERT_LT(p, 1024) << r;
    EXPECT_EQ(owner[static_cast<size_t>(p)], -1) << "rows " << owner[static_cast<size_t>(p)] << " and " << r;
    owner[static_cast<size_t>(p)] = r;
  }
}

TEST(VehicleTables, UnitWeightByLoadAndFixedConsist) {
  StandInReset();
  VehicleTablesInit();
  TrainUnit unit{};
  // Row 93 weighs 30 empty and 45 loaded: a nonzero cargo lot gives 45, and so does the
  // fixed-consist flag with no cargo at all. Row 255 lies beyond the 175 rows of the table and is
  // expected to give 30.
  struct Case { uint8_t row; uint32_t lot; uint8_t fixed; uint16_t weight; } cases[] = {
      {93, 0, 0, 30}, {93, 5, 0, 45}, {93, 0, 1, 45}, {88, 0, 0, 10}, {0, 0, 0, 30}, {255, 0, 0, 30}};
  for (const Case& c : cases) {
    unit.vehicle_type = c.row;
    unit.cargo_lot = c.lot;
    // Written for every case, as the header block is shared and the 1 of the third case would
    // otherwise carry over to the later rows.
    FileHeaderBlock()[kHeaderFixedConsist] = c.fixed;
    EXPECT_EQ(TrainUnitWeight(&unit), c.weight) << int(c.row) << " " << c.lot << " " << int(c.fixed);
  }
}

TEST(EngineModels, NameTextsAndEnabledFlag) {
  VehicleTablesInit();
  EXPECT_EQ(EngineModelNameTexts[0], 717);
  EXPECT_EQ(EngineModelNameTexts[3], 3050);
  EXPECT_EQ(EngineModelNameTexts[58], 775);
  EXPECT_EQ(EngineModelNameTexts[61], 2638);
  EXPECT_EQ(EngineModelNameTexts[65], 3049);
  // Model 6 is the only one expected to be disabled.
  for (int m = 0; m < kEngineModelCount; ++m) EXPECT_EQ(+g_EngineModels[m].enabled, m == 6 ? 0 : 1) << m;
  EXPECT_EQ(+g_EngineModels[60].price, 2500000);
  EXPECT_EQ(+g_EngineModels[24].presets[0], 1);
  EXPECT_EQ(+g_EngineModels[24].presets[2], 0);
  EXPECT_EQ(+g_EngineModels[21].lastYear, 9999);
}

}  // namespace
