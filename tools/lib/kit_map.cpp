#include "tools/lib/kit_map.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "economy/character_table.h"
#include "economy/player.h"
#include "net/session_record.h"
#include "platform/core/file_slot.h"
#include "platform/core/random.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "sim/commands/command_queue.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "tools/lib/kit_character_texts.h"
#include "tools/lib/kit_setup_texts.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"
#include "world/map/map_grid.h"
#include "world/state/calendar.h"
#include "world/state/date_record.h"
#include "world/state/game_date.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"
#include "world/terrain/ground_features.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"
#include "world/towns/territory_tiles.h"
#include "world/track/track_geometry.h"
#include "world/track/track_shape.h"

namespace {

// Building kinds, by their numbers.
constexpr int kStationKind = 0, kHouseKind = 18, kGeothermalKind = 38, kTownHallKind = 39, kOfficesKind = 40,
              kShopsKind = 41, kBarracksKind = 43, kDepotKind = 44, kMunitionsKind = 45, kArmsKind = 46,
              kAirportKind = 47, kAirfieldKind = 48, kFirstRowOnlyKind = 49;

// A kind the rules let stand from the first year of play whatever it is,
// and the year from which a town of the map may have it.
struct KindEra {
  int kind;
  int32_t from;
};
constexpr KindEra kLaterKinds[] = {
    {kGeothermalKind, 1960}, {kBarracksKind, 1905}, {kDepotKind, 1905},   {kMunitionsKind, 1905},
    {kArmsKind, 1905},       {kAirfieldKind, 1920}, {kAirportKind, 1930},
};

// The town's own buildings weigh most; works weigh little, for a town builds
// only a few buildings besides its houses. Works whose rules name a first
// year of their own keep their weight: the rules hold them back until then.
constexpr uint16_t kShopWeight = 200, kTownHallWeight = 150, kWorksWeight = 12, kLaterWeight = 10, kHouseWeight = 100;

bool Fail(std::string* error, const std::string& title, const char* what) {
  if (error) *error = "the map " + title + ": " + what;
  return false;
}

// The events in pool order, as the editor's events dialog adds them.
bool AddEvents(const std::vector<KitMapEvent>& events, std::string* why) {
  for (const KitMapEvent& e : events) {
    EventRecord scratch;
    EventInit(&scratch);
    scratch.trigger_type = e.trigger;
    scratch.fire_once = e.fireOnce ? 1 : 0;
    EventTextsOfRecord(&scratch)->texts[0] = e.message;
    char text[256] = "";
    ConditionErrorText error{text, sizeof text, 0};
    const bool compiled = EventPrepareCondition(&scratch, e.condition.c_str(), &error) != 0;
    if (compiled) {
      if (e.humanCompaniesOnly) scratch.for_computer_companies = 0;
      if (e.effect > 0 && e.effect < kEffectCodeCount) scratch.effects[0][e.effect] = e.parameter;
    }
    const bool added = compiled && EventAddToPool(&scratch) != 0;
    EventDestroy(&scratch, 0);
    if (!added) {
      *why = compiled ? "the event pool is full" : "the condition \"" + e.condition + "\" does not compile";
      return false;
    }
  }
  return true;
}

// The landmarks, before anything else takes a building record: the pool
// hands out its records in turn, so the records below a landmark's are held
// while it is made and given back after.
bool PlaceLandmarks(const std::vector<KitMapLandmark>& landmarks, std::string* why) {
  std::vector<uint32_t> held;
  uint32_t last = 0;  // the record handed out last
  bool placed = true;
  for (const KitMapLandmark& m : landmarks) {
    while (placed && last + 1 < m.id) {
      last = PoolAlloc(g_BuildingPool, nullptr);
      if (last) held.push_back(last);
      placed = last != 0 && last < m.id;
    }
    if (placed)
      placed = CanPlaceBuilding(m.x, m.y, m.type, 0, 1, 0, 1, nullptr, nullptr, 1) &&
               CreateBuilding(m.x, m.y, m.type, 0, -1, 0, -1) == m.id;
    if (!placed) {
      *why = "the landmark of building record " + std::to_string(m.id);
      break;
    }
    last = m.id;
  }
  for (uint32_t id : held) PoolFree(g_BuildingPool, id);
  return placed;
}

// The bytes of the memory file at path.
bool TakeMemoryFile(const std::string& path, std::string* bytes) {
  const int slot = FileSlotOpen(path.c_str(), kFileSlotReopenMemory, 0, 0);
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  if (slot >= 0) {
    FileSlotGetBuffer(slot, &buffer, &length);
    bytes->assign(reinterpret_cast<const char*>(buffer), length);
    FileSlotClose(slot, 0);
  }
  return !bytes->empty();
}

// Makes the map's world, then write (which writes it into a memory file and
// returns its path, or false with the reason); the world is cleared after.
bool BuildAndWrite(const KitMapDesc& desc, const std::function<bool(std::string*, std::string*)>& write,
                   std::string* bytes, std::string* error) {
  const int32_t size = desc.size;
  const std::string& title = desc.title;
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
  SetRandomSeed(desc.seed);
  LibcRandomSeed(desc.seed);
  auto restore = [&] {
    WorldClear();
    if (ownQueues) CommandPoolsDestroy();
    g_IdlePumpHoldOff = oldHoldOff;
    g_GameSettings = oldSettings;
  };
  if (!WorldNew(size, size)) {
    restore();
    return Fail(error, title, "the new world");
  }
  // A start year of its own: the date, and what the year offers.
  if (desc.startYear != g_GameState.start_date.year) {
    const DateRecord& d = g_GameState.start_date;
    DateRecord start;
    SetDateRecord(&start, desc.startYear, d.month, d.day, d.hour, d.minute);
    SetGameDate(start);
    for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
  }
  g_GameFileHeader.start_year = desc.startYear;
  g_GameFileHeader.campaign_game = desc.campaign ? 1 : 0;
  const uint32_t territory = AddTerritory();
  if (!territory) {
    restore();
    return Fail(error, title, "the territory");
  }
  std::snprintf(GetTerritory(territory)->name, sizeof GetTerritory(territory)->name, "%s", "Open country");
  for (int32_t i = 0; i < size * size; ++i) g_MapCells[i].territory = static_cast<uint8_t>(territory);
  std::string why;
  if (!PlaceLandmarks(desc.landmarks, &why)) {
    restore();
    return Fail(error, title, why.c_str());
  }
  size_t towns = 0;
  for (int32_t y = 10; y < size - 10; y += desc.townSpacing)
    for (int32_t x = 10; x < size - 10; x += desc.townSpacing) {
      const int32_t jx = Random(-4, 4), jy = Random(-4, 4);
      const uint32_t id = CityCreateAt(x + jx, y + jy);
      if (!id) continue;
      if (towns == desc.townNames.size()) {
        restore();
        return Fail(error, title, "more towns than names");
      }
      City* town = GetCity(id);
      std::snprintf(town->name, sizeof town->name, "%s", desc.townNames[towns].c_str());
      const std::array<uint16_t, 53> weights = KitTownKindWeights(desc.startYear);
      static_assert(sizeof weights == sizeof town->kind_weights, "one weight per kind");
      std::memcpy(town->kind_weights, weights.data(), sizeof town->kind_weights);
      ++towns;
    }
  if (towns < 2) {
    restore();
    return Fail(error, title, "the towns");
  }
  CountTerritoryTiles();
  EconomyUpdateIndustriesCities(1);
  // The start positions: the first a human's, the others for either kind
  // and optional; each with a character of its own.
  for (int k = 0; k < desc.startPositions; ++k) {
    const int32_t row = PlayerFindFreeCharacter(-1, 1, 0);
    const CharacterRow& c = g_CharacterTable[row > 0 && row < kCharacterCount ? row : 1];
    char name[32];
    std::snprintf(name, sizeof name, "Start %d", k + 1);
    const uint32_t id = PlayerCreate(c.portrait, name, nullptr, static_cast<int8_t>(row));
    if (!id) {
      restore();
      return Fail(error, title, "a start position");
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
  if (!AddEvents(desc.events, &why)) {
    restore();
    return Fail(error, title, why.c_str());
  }
  std::snprintf(g_GameFileHeader.name, sizeof g_GameFileHeader.name, "%s", title.c_str());
  std::memcpy(g_GameFileHeader.map_name, g_GameFileHeader.name, sizeof g_GameFileHeader.map_name);
  std::snprintf(g_GameFileHeader.description, sizeof g_GameFileHeader.description, "%s", desc.description.c_str());
  const DateRecord start = g_GameState.start_date;
  SetGameDate(start);
  CityRecomputeBounds();
  CountTerritoryTiles();
  std::string path;
  const bool written = write(&path, &why) && TakeMemoryFile(path, bytes);
  if (!written && why.empty()) why = "the memory file";
  FileSlotsCloseAll();
  restore();
  if (!written) return Fail(error, title, why.c_str());
  return true;
}

}  // namespace

bool KitMapBytes(const KitMapDesc& desc, std::string* bytes, std::string* error) {
  auto write = [&desc](std::string* path, std::string* why) {
    int (*const oldEditor)() = g_FileNotices.editorActive;
    g_FileNotices.editorActive = [] { return 1; };
    // The memory file's name only keys the bytes.
    *path = "maps/" + desc.title + ".mp2";
    const bool written = WriteGameFile(path->c_str(), 1);
    g_FileNotices.editorActive = oldEditor;
    if (!written) *why = GameFileLastError();
    return written;
  };
  return BuildAndWrite(desc, write, bytes, error);
}

bool KitGameBytes(const KitMapDesc& desc, const std::string& name, std::string* bytes, std::string* error) {
  auto write = [&name](std::string* path, std::string* why) {
    // The scenario start's part for a game alone: the first start position
    // is the player's, the others the computer's, each keeping its
    // character.
    const std::vector<LngEntry> characters = KitCharacterTexts();
    auto text = [&characters](int id) {
      for (const LngEntry& e : characters)
        if (e.id == id) return e.text;
      return std::string();
    };
    for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
      Player* p = ActivePlayerNth(n);
      p->human = n == 0 ? 1 : 0;
      p->session_player = n == 0 ? 0 : -1;
      const int row = p->character_row > 0 && p->character_row < kCharacterCount ? p->character_row : 0;
      const CharacterRow& c = g_CharacterTable[row];
      std::snprintf(p->name, sizeof p->name, "%s", text(c.name_text).c_str());
      std::snprintf(p->biography, sizeof p->biography, "%s", text(c.biography_text).c_str());
    }
    const uint32_t running = g_ScenarioRunning;
    const int32_t immediate = ImmediateSpeedCommands;
    const SessionRecord session = g_SessionRecord;
    std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
    ApplyScenarioOptions();
    g_SessionRecord = session;
    g_ScenarioRunning = running;
    ImmediateSpeedCommands = immediate;
    SetCurrentPlayer(static_cast<int32_t>(ActivePlayerNth(0)->id));
    // Saved as the file menu saves a game.
    *path = "games/" + name + ".gm2";
    const bool written = SaveGame(name.c_str(), 1);
    if (!written) *why = GameFileLastError();
    return written;
  };
  return BuildAndWrite(desc, write, bytes, error);
}

std::array<uint16_t, 53> KitTownKindWeights(int32_t year) {
  std::array<uint16_t, 53> w{};
  for (int k = 0; k < kFirstRowOnlyKind; ++k) w[static_cast<size_t>(k)] = kWorksWeight;
  // Stations are not the town's to build, and the rows past the last kind
  // of building would only give houses, which the house pass makes.
  w[kStationKind] = 0;
  w[kHouseKind] = kHouseWeight;
  w[kTownHallKind] = kTownHallWeight;
  w[kOfficesKind] = w[kShopsKind] = kShopWeight;
  for (const KindEra& e : kLaterKinds) w[static_cast<size_t>(e.kind)] = year >= e.from ? kLaterWeight : 0;
  return w;
}

std::string KitScenarioMapPath() { return std::string("maps/") + kKitScenarioMapName + ".mp2"; }

KitMapDesc KitScenarioMapDesc(int32_t size) {
  // One name for each town the map can hold (a 4 x 4 grid at the kit's
  // size): two towns of one name would give stations and their lists the
  // same names.
  KitMapDesc d;
  d.seed = 1830;
  d.size = size;
  d.townSpacing = 22;
  d.townNames = {"Emberford", "Ashcombe",  "Kestrel Cross", "Millhaven", "Slatebury", "Copperton",
                 "Wrenmouth", "Hollins",   "Brackwater",    "Ironmere",  "Fenwick",   "Oakhollow",
                 "Larkspur",  "Stonewick", "Redcliffe",     "Marrowby"};
  d.startYear = 1830;
  d.title = kKitScenarioMapName;
  d.description = "A valley of small towns and open country: connect them, carry their goods and outgrow your rivals.";
  d.campaign = false;
  // The briefing at the start, and again from the file menu.
  d.events.push_back({kTriggerRequest, "True",
                      d.title + "\n\n" + d.description +
                          "\n\nFound your company (press \"Start a new company\" in the side panel twice), lay track "
                          "between the towns, build stations and buy trains. The valley sets no goal and no end: "
                          "play it as long as you like."});
  return d;
}

bool KitScenarioMapBytes(std::string* bytes, std::string* error, int32_t size) {
  return KitMapBytes(KitScenarioMapDesc(size), bytes, error);
}
