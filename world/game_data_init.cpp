/*
 * Runs the set-up of the static tables in one fixed sequence: command pools, type and track
 * tables, images, vehicle and terrain tables, colours, fonts, then the building and production
 * tables.
 */
#include "world/game_data_init.h"

#include <cstring>

#include "engine/display_colours.h"
#include "net/chat.h"
#include "platform/core/resource_cache.h"
#include "render/ambient_sounds.h"
#include "render/ground_features.h"
#include "sim/cargo_type.h"
#include "sim/command_batch.h"
#include "sim/vehicle_type.h"
#include "world/building_kind_table.h"
#include "world/building_type.h"
#include "world/industry_tables.h"
#include "world/object_pools.h"
#include "world/production_table.h"
#include "world/rotation_images.h"
#include "world/shared_images.h"
#include "world/terrain_class.h"
#include "world/terrain_images.h"
#include "world/track_geometry.h"
#include "world/track_shape.h"

// Null until GameDataInit fills them.
Font* g_GameDataFonts[3];

void GameDataInit() {
  CommandPoolsCreate();
  // sizeof must see the whole array here: were the name a pointer, only the pointer's own size
  // would be cleared.
  std::memset(g_AmbientSoundWords, 0, sizeof g_AmbientSoundWords);
  std::memset(g_ChatStateWords, 0, sizeof g_ChatStateWords);
  CargoTypesInit();
  BuildingTypesInit();
  TrackGeometryInit();
  TrackShapeTablesInit();
  GroundFeatureSlotsInit();
  std::memset(g_GroundFeatureImageSets, 0, sizeof g_GroundFeatureImageSets);
  SharedImagesClear();
  AcquireSharedImage(15);
  LoadTerrainImages();
  VehicleTablesInit();
  TerrainTablesInit();
  TerrainImagesClearColourZero();
  ShadeTablesAlloc();
  BuildGreenRedRamp();
  BuildUiColours();
  ShadeTablesRebuild();
  // The slot is not the font number: slots 0, 1 and 2 of g_GameDataFonts hold fonts 1, 2 and 7.
  static const int kKeptFonts[3] = {1, 2, 7};
  for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(kKeptFonts[i]);
  CommandClearBatchHistory();
  BuildingKindTableReset();
  ProductionTableReset();
  // Covers kinds 0 to kProductionKinds - 1, once the production table has been reset.
  for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
}
