/*
 * Mends the live world once an older file's blocks are in place, choosing repairs by the file's
 * own version word in LegacyLoad. LegacyNewTerrainVariants and LegacyRevalidateRoute are separate
 * entries for the reader, while LegacyRepairsAfterLoad runs the others in a fixed order. The
 * helpers write straight into the pools and the global game state, so these must be built first.
 * Scenario corrections and the locomotive year have no version test and run for current files too.
 */
#include "scenario/legacy/legacy_repairs.h"

#include <cstring>

#include "economy/company.h"
#include "platform/core/random.h"
#include "scenario/events/event_record.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/route_stop.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/service_link.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"
#include "world/towns/city.h"

namespace {
constexpr int kLocomotiveModel = 3;
constexpr uint16_t kLocomotiveYear = 1955;
constexpr uint16_t kLocomotiveYearOldPeers = 1973;
constexpr int32_t kManagerRows = 40;
constexpr uint32_t kStationValue[3] = {50000, 100000, 200000};

template <class Fn>
void ForEachLive(RecordPool* pool, Fn fn) {
  if (!pool) return;
  // Ids start at 1, so slot 0 is passed over, and capacity is an exclusive bound.
  for (uint32_t id = 1; id < pool->capacity; ++id)
    if (PoolIdIsLive(pool, id)) fn(id);
}

template <class Fn>
void ForEachCompanyInPlay(Fn fn) {
  const uint32_t count = g_GameState.company_count;
  // The count is capped whatever the loaded state holds, and ids without a live company are
  // skipped.
  for (uint32_t i = 0; i < count && i < kMaxCompaniesInPlay; ++i)
    if (Company* c = LiveCompany(g_GameState.company_ids[i])) fn(c);
}

void FoundingAndManagers() {
  ForEachCompanyInPlay([](Company* c) {
    if (c->founding_minute == 0) c->founding_minute = YearsToMinutes(c->founding_year);
    if (c->manager >= 0 && c->manager < kManagerRows)
      g_GameState.manager_employer[c->manager] = static_cast<uint8_t>(c->id);
  });
  ForEachLive(g_CityPool, [](uint32_t id) {
    City* city = GetCity(id);
    for (int kind = 0; kind < 53; ++kind) {
      const uint32_t p = BuildingKindTable[kind].weightPercent ? BuildingKindTable[kind].weightPercent : 1;
      // Turns a plain weight into a percentage of the kind's table weight, at most 200: 30 against
      // 60 gives 50, while 90 against 30 gives 300 and is cut to 200. A second run would scale the
      // result again, so this must happen once per load.
      const uint32_t factor = city->kind_weights[kind] * 100u / p;
      city->kind_weights[kind] = static_cast<uint16_t>(factor > 200 ? 200 : factor);
    }
  });
}

void StationBuildingValues() {
  ForEachLive(g_StationPool, [](uint32_t id) {
    const Station* st = GetStation(id);
    Building* b = LiveBuilding(st->building);
    if (st->deleted || !b) return;
    // Sizes from 2 up share the last base value; the costs of improvement bits 3 to 29 are added,
    // and the sum replaces the building's old value.
    uint32_t value = kStationValue[st->size < 2 ? st->size : 2];
    for (int bit = 3; bit <= 29; ++bit)
      if (st->improvements & (1u << bit)) value += g_StationImprovements[bit].cost;
    b->value = value;
  });
}

void Rotations() {
  ForEachLive(g_BuildingPool, [](uint32_t id) {
    if (GetBuilding(id)->style == 4) GetBuilding(id)->style = 3;
  });
  ForEachLive(g_CityPool, [](uint32_t id) {
    if (GetCity(id)->station_style == 4) GetCity(id)->station_style = 3;
  });
}

// New stops of an old game start from its first train's first stop.
void StopTemplateFromFirstTrain() {
  Train* first = TrainNth(0);
  // Without a train or a stop the template stays as loaded.
  if (!first || !first->stop_count) return;
  const RouteStop* stops = static_cast<const RouteStop*>(TrainStopArray(first->id));
  if (stops) std::memcpy(&g_GameState.stop_template, stops, sizeof(RouteStop));
}

void Relink() {
  ForEachLive(g_StationPool, [](uint32_t id) {
    RemoveStationLinks(id);
    RelinkStation(id);
  });
}
}  // namespace

void LegacyNewTerrainVariants(const LegacyLoad& load) {
  if (!load.legacy || load.version >= 9027) return;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      const int32_t cls = TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y)));
      RandomizeTerrainVariants(x, y, 1, 1, cls, 0, 0, 0, 0, 0);
    }
}

void LegacyRevalidateRoute(const LegacyLoad& load, Train* train) {
  // The legacy flag is test enough, since the path array changed with 9032 and every legacy file
  // is older.
  if (load.legacy && train->ring_capacity && train->ring_allocated) TrainValidateRoute(train);
}

void LocomotiveYearRepair() {
  EngineModel& model = g_EngineModels[kLocomotiveModel];
  // The session's common version decides, not the file's: 9010 gives 1973, 9011 gives 1955. The
  // model and its vehicle type must carry the same year.
  const uint16_t year = NetGetCommonVersion() < 9011 ? kLocomotiveYearOldPeers : kLocomotiveYear;
  model.firstYear = year;
  if (model.engineVehicleType < kVehicleTypeCount) g_VehicleTypes[model.engineVehicleType].firstYear = year;
}

void LegacyRepairsAfterLoad(const LegacyLoad& load) {
  const uint32_t v = load.version;
  // Managers are drawn before FoundingAndManagers, which records each company's manager as
  // employed; a file below 9012 passes both tests, a 9013 file only this one.
  if (load.legacy && v < 9014)
    ForEachCompanyInPlay([](Company* c) {
      CompanyPickManager(c, -1);
      CompanyPickManager(c, -1);
    });
  if (load.legacy && v < 9012) FoundingAndManagers();
  if (load.legacy && v < 9015) StationBuildingValues();
  if (load.legacy && v < 9016) Rotations();
  if (load.legacy && v < 9017) std::memcpy(g_GameFileHeader.map_name, g_GameFileHeader.name, sizeof g_GameFileHeader.name);
  if (load.legacy && v < 9018) std::memset(g_GameFileHeader.start_map, 0, sizeof g_GameFileHeader.start_map);
  if (load.legacy) StopTemplateFromFirstTrain();
  ScenarioCorrectionsApply();
  if (load.legacy && v < 9028) Relink();
  LocomotiveYearRepair();
}
