#include "tools/lib/kit_map.h"

#include <cstdio>
#include <cstring>

#include "economy/character_table.h"
#include "economy/player.h"
#include "platform/core/file_slot.h"
#include "platform/core/random.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "sim/commands/command_queue.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "tools/lib/kit_setup_texts.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"
#include "world/map/map_grid.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/game_date.h"
#include "world/state/game_state.h"
#include "world/state/date_record.h"
#include "world/state/world_life.h"
#include "world/terrain/ground_features.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"
#include "world/towns/territory_tiles.h"
#include "world/track/track_geometry.h"
#include "world/track/track_shape.h"

namespace {

constexpr uint32_t kMapSeed = 1830;
constexpr int32_t kTownSpacing = 22;
constexpr int kStartPositions = 4;
// One name for each town the map can hold (a 4 x 4 grid at the kit's size):
// two towns of one name would give stations and their lists the same names.
const char* const kTownNames[] = {"Emberford", "Ashcombe",  "Kestrel Cross", "Millhaven", "Slatebury", "Copperton",
                                  "Wrenmouth", "Hollins",   "Brackwater",    "Ironmere",  "Fenwick",   "Oakhollow",
                                  "Larkspur",  "Stonewick", "Redcliffe",     "Marrowby"};

bool Fail(std::string* error, const char* what) {
  if (error) *error = std::string("the scenario map: ") + what;
  return false;
}

}  // namespace

std::string KitScenarioMapPath() { return std::string("maps/") + kKitScenarioMapName + ".mp2"; }

bool KitScenarioMapBytes(std::string* bytes, std::string* error, int32_t size) {
  // The tables a new world reads, as the game's data start-up makes them.
  CargoTypesInit();
  BuildingTypesInit();
  TrackGeometryInit();
  TrackShapeTablesInit();
  VehicleTablesInit();
  TerrainTablesInit();
  BuildingKindTableReset();
  ProductionTableReset();
  for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
  GameSettings settings{};
  GameSettings* const oldSettings = g_GameSettings;
  if (!g_GameSettings) g_GameSettings = &settings;
  const uint32_t oldHoldOff = g_IdlePumpHoldOff;
  g_IdlePumpHoldOff = 1;
  const bool ownQueues = g_QueuedCommandPool == nullptr;
  if (ownQueues) CommandPoolsCreate();
  std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
  SetRandomSeed(kMapSeed);
  LibcRandomSeed(kMapSeed);
  auto restore = [&] {
    WorldClear();
    if (ownQueues) CommandPoolsDestroy();
    g_IdlePumpHoldOff = oldHoldOff;
    g_GameSettings = oldSettings;
  };
  if (!WorldNew(size, size)) {
    restore();
    return Fail(error, "the new world");
  }
  const uint32_t territory = AddTerritory();
  if (!territory) {
    restore();
    return Fail(error, "the territory");
  }
  std::snprintf(GetTerritory(territory)->name, sizeof GetTerritory(territory)->name, "%s", "Open country");
  for (int32_t i = 0; i < size * size; ++i) g_MapCells[i].territory = static_cast<uint8_t>(territory);
  size_t towns = 0;
  for (int32_t y = 10; y < size - 10; y += kTownSpacing)
    for (int32_t x = 10; x < size - 10; x += kTownSpacing) {
      const int32_t jx = Random(-4, 4), jy = Random(-4, 4);
      const uint32_t id = CityCreateAt(x + jx, y + jy);
      if (!id) continue;
      if (towns == sizeof kTownNames / sizeof kTownNames[0]) {
        restore();
        return Fail(error, "more towns than names");
      }
      const char* name = kTownNames[towns];
      std::snprintf(GetCity(id)->name, sizeof GetCity(id)->name, "%s", name);
      ++towns;
    }
  if (towns < 2) {
    restore();
    return Fail(error, "the towns");
  }
  CountTerritoryTiles();
  EconomyUpdateIndustriesCities(1);
  // The start positions: the first a human's, the others for either kind
  // and optional; each with a character of its own.
  for (int k = 0; k < kStartPositions; ++k) {
    const int32_t row = PlayerFindFreeCharacter(-1, 1, 0);
    const CharacterRow& c = g_CharacterTable[row > 0 && row < kCharacterCount ? row : 1];
    char name[32];
    std::snprintf(name, sizeof name, "Start %d", k + 1);
    const uint32_t id = PlayerCreate(c.portrait, name, nullptr, static_cast<int8_t>(row));
    if (!id) {
      restore();
      return Fail(error, "a start position");
    }
    Player* p = GetPlayer(id);
    p->human = 0;
    const uint8_t switches[4] = {static_cast<uint8_t>(k == 0 ? 0 : 1), static_cast<uint8_t>(k == 0 ? 0 : 1), 1, 0};
    std::memcpy(p->slot_switches, switches, sizeof switches);
  }
  // Written as the editor writes a map: its header keeps the limits the
  // start positions give.
  PlantRandomTreesRect(0, 0, size - 1, size - 1);
  HeaderPlayerSummary(reinterpret_cast<uint8_t*>(&g_GameFileHeader));
  std::snprintf(g_GameFileHeader.name, sizeof g_GameFileHeader.name, "%s", kKitScenarioMapName);
  std::memcpy(g_GameFileHeader.map_name, g_GameFileHeader.name, sizeof g_GameFileHeader.map_name);
  std::snprintf(g_GameFileHeader.description, sizeof g_GameFileHeader.description, "%s",
                "A valley of small towns and open country: connect them, carry their goods and outgrow your rivals.");
  const DateRecord start = g_GameState.start_date;
  SetGameDate(start);
  CityRecomputeBounds();
  CountTerritoryTiles();
  int (*const oldEditor)() = g_FileNotices.editorActive;
  g_FileNotices.editorActive = [] { return 1; };
  const std::string path = KitScenarioMapPath();
  const bool written = WriteGameFile(path.c_str(), 1);
  g_FileNotices.editorActive = oldEditor;
  if (written) {
    const int slot = FileSlotOpen(path.c_str(), kFileSlotReopenMemory, 0, 0);
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    if (slot >= 0) {
      FileSlotGetBuffer(slot, &buffer, &length);
      bytes->assign(reinterpret_cast<const char*>(buffer), length);
      FileSlotClose(slot, 0);
    }
  }
  FileSlotsCloseAll();
  restore();
  if (!written) return Fail(error, GameFileLastError().c_str());
  if (bytes->empty()) return Fail(error, "the memory file");
  return true;
}
