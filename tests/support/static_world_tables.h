// The compiled-in static tables a world needs, for tests and benchmarks that
// make worlds without data packs.
#pragma once

#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/state/game_data_access.h"
#include "world/buildings/production_table.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track_shape.h"

inline void StaticTablesForWorld() {
  StandInReset();
  CargoTypesInit();
  BuildingTypesInit();
  VehicleTablesInit();
  TerrainTablesInit();
  TrackShapeTablesInit();  // as the game's data start-up derives them
  BuildingKindTableReset();
  ProductionTableReset();
}

// No rotation in view, as in a world without a screen: train units made
// without data packs then load no vehicle images.
inline void NoVehicleImages() { StandInSetRotationInUse(0, false); }
