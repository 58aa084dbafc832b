// A 50 x 50 world for the station tests, made by WorldNew from the compiled
// tables, dated 1 March 1850, with the station and city name texts, every
// cargo in use, and helpers that make companies, cities, buildings, links,
// stations and lots the way their set-up code leaves them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "sim/stations/station.h"
#include "tests/world/world_test_fixture.h"
#include "world/buildings/building.h"
#include "tests/support/world_records.h"
#include "world/state/calendar.h"
#include "world/map/cell_object.h"
#include "world/towns/city.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/buildings/service_link.h"

class StationWorld : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    SetDate(1850, 3, 1);
    std::memset(g_GameState.cargo_in_use, 1, sizeof g_GameState.cargo_in_use);
    std::string texts =
        "1301 \"Junction\"\n1302 \"Halt\"\n1303 \"Crossing\"\n1304 \"Siding\"\n"
        "1034 \"%1 Central\"\n1035 \"%1 North\"\n1036 \"%1 South\"\n1037 \"%1 East\"\n"
        "1038 \"%1 West\"\n1039 \"%1 Road\"\n4040 \"%1 Goods Yard and Sidings Extension\"\n";
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  }
  void TearDown() override {
    FreeLanguage();
    NewWorld::TearDown();
  }

  static void SetDate(int year, int month, int day) { SetGameDateAndClock(year, month, day); }
  template <class T>
  static T* NewRecord(RecordPool* pool, uint32_t* id) {
    return NewPoolRecord<T>(pool, id);
  }
  // A company whose chairman is a human player or a computer one.
  static uint32_t AddCompany(bool human) {
    uint32_t playerId, id;
    NewRecord<Player>(g_PlayerPool, &playerId)->human = human ? 1 : 0;
    Company* c = NewRecord<Company>(g_CompanyPool, &id);
    c->id = id;
    c->chairman = playerId;
    return id;
  }
  static uint32_t AddTown(int16_t x, int16_t y, uint8_t sizeClass, const char* name) {
    uint32_t id;
    City* c = NewRecord<City>(g_CityPool, &id);
    c->id = static_cast<uint16_t>(id);
    c->x = x;
    c->y = y;
    c->max_x = static_cast<int16_t>(g_MapWidth - 1);
    c->max_y = static_cast<int16_t>(g_MapHeight - 1);
    c->size_class = sizeClass;
    std::strncpy(c->name, name, sizeof c->name - 1);
    return id;
  }
  // The first station building type of the size.
  static uint8_t StationType(int size) {
    for (int t = 0; t < kBuildingTypeCount; ++t)
      if (g_BuildingTypes[t].kind == 0 && g_BuildingTypes[t].stationSize == size) return static_cast<uint8_t>(t);
    ADD_FAILURE() << "no station type of size " << size;
    return 0;
  }
  static uint32_t AddBuilding(uint8_t kind, int16_t x, int16_t y) {
    uint32_t id;
    Building* b = NewRecord<Building>(g_BuildingPool, &id);
    b->id = static_cast<uint16_t>(id);
    b->kind = kind;
    b->x = x;
    b->y = y;
    b->year_built = g_GameState.date.year;
    return id;
  }
  // What the station building's set-up does: the building, the record, its
  // cell object and the station-cell flag. The building links to itself.
  static uint32_t AddStation(uint32_t owner, int32_t x, int32_t y, int size = 0, uint8_t preview = 0,
                             uint32_t value = 0) {
    const uint32_t building = AddBuilding(0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    GetBuilding(building)->type = StationType(size);
    GetBuilding(building)->preview = preview;
    GetBuilding(building)->value = value;
    GetBuilding(building)->owner = static_cast<uint16_t>(owner);
    const uint32_t id = PoolAlloc(g_StationPool, nullptr);
    StationInit(GetStation(id), id, building, size, x, y, owner);
    GetBuilding(building)->station = static_cast<uint16_t>(id);
    CellObjectInsert(*MapCellAt(x, y), kCellObjectStation, id);
    MapCellAt(x, y)->b6 |= kCellStation;
    Link(building, id);
    return id;
  }
  // Appends a link to the ends of both lists, as the catchment walk makes
  // them in building order.
  static void Link(uint32_t building, uint32_t station, int16_t distance = 1) {
    Building* b = GetBuilding(building);
    Station* s = GetStation(station);
    ServiceLink link{static_cast<uint16_t>(building), static_cast<uint16_t>(station), distance, 0, 0};
    const uint32_t id = PoolAlloc(g_ServiceLinkPool, &link);
    // Packed records: ends found by id, never through field pointers.
    if (!b->link_head) {
      b->link_head = id;
    } else {
      uint32_t at = b->link_head;
      while (GetServiceLink(at)->next_of_building) at = GetServiceLink(at)->next_of_building;
      GetServiceLink(at)->next_of_building = id;
    }
    if (!s->link_head) {
      s->link_head = id;
    } else {
      uint32_t at = s->link_head;
      while (GetServiceLink(at)->next_of_station) at = GetServiceLink(at)->next_of_station;
      GetServiceLink(at)->next_of_station = id;
    }
    ++b->link_count;
    ++s->link_count;
  }
};
