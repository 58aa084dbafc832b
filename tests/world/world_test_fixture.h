// A fresh world made by WorldNew from the compiled static tables, with a
// fixed game generator seed; released again at the end.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "sim/cargo_type.h"
#include "sim/vehicle_type.h"
#include "world/building_kind_table.h"
#include "world/building_type.h"
#include "world/game_data_access.h"
#include "world/production_table.h"
#include "world/terrain_class.h"
#include "world/world_life.h"

inline void StaticTablesForWorld() {
  StandInReset();
  CargoTypesInit();
  BuildingTypesInit();
  VehicleTablesInit();
  TerrainTablesInit();
  BuildingKindTableReset();
  ProductionTableReset();
}

class NewWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 50));
  }
  void TearDown() override { WorldClear(); }
};
