/*
 * Builds the static tables and puts off the images that only a world needs. GameDataInit clears
 * shared state, fills the tables, colours and fonts, and merely marks the fill image as waiting;
 * GameDataForFirstWorld then sees to the terrain images and acquires that fill. g_FillWaiting
 * links the two, and GameDataReleaseFill clears it too.
 */
#include "world/state/game_data_init.h"

#include <cstring>

#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "sim/commands/command_batch.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"
#include "world/map/rotation_images.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/track/track_geometry.h"
#include "world/track/track_shape.h"

Font* g_GameDataFonts[3];

namespace {
constexpr int kSharedFill = 15;  // "filltext.imb", the station boxes' fill
bool g_FillWaiting = false;
}  // namespace

void GameDataReleaseFill() {
  // Dropping the mark keeps a later GameDataForFirstWorld from acquiring the image again after the
  // release.
  g_FillWaiting = false;
  ReleaseSharedImage(kSharedFill);
}

void GameDataForFirstWorld() {
  EnsureTerrainImages();
  if (!g_FillWaiting) return;
  // Cleared before the load, so the fill is acquired once per GameDataInit however many worlds
  // follow.
  g_FillWaiting = false;
  PackPushPosition();  // a reader may be inside an item of its own
  AcquireSharedImage(kSharedFill);
  PackPopPosition();
}

void GameDataInit() {
  CommandPoolsCreate();
  g_ViewNotify.AmbientSoundsClear();
  ChatClear();
  CargoTypesInit();
  BuildingTypesInit();
  TrackGeometryInit();
  TrackShapeTablesInit();
  g_ViewNotify.GroundFeatureSlotsInit();
  std::memset(g_GroundFeatureImageSets, 0, sizeof g_GroundFeatureImageSets);
  SharedImagesClear();
  g_FillWaiting = true;
  DeferTerrainImages();
  VehicleTablesInit();
  TerrainTablesInit();
  g_ViewNotify.TerrainImagesClearColourZero();
  g_ViewNotify.ShadeTablesAlloc();
  g_ViewNotify.BuildGreenRedRamp();
  g_ViewNotify.BuildUiColours();
  g_ViewNotify.ShadeTablesRebuild();
  static const int kKeptFonts[3] = {1, 2, 7};
  for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(kKeptFonts[i]);
  CommandClearBatchHistory();
  BuildingKindTableReset();
  ProductionTableReset();
  // The year update comes after both resets and covers each kind from 0 to kProductionKinds - 1.
  for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
}
