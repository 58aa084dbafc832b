#include "world/game_data_init.h"

#include "sim/cargo_type.h"
#include "sim/vehicle_type.h"
#include "world/building_kind_table.h"
#include "world/building_type.h"
#include "world/industry_tables.h"
#include "world/object_pools.h"
#include "world/production_table.h"
#include "world/terrain_class.h"

void GameDataInit() {
  CommandPoolsCreate();
  CargoTypesInit();
  BuildingTypesInit();
  VehicleTablesInit();
  TerrainTablesInit();
  BuildingKindTableReset();
  ProductionTableReset();
  for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
}
