// A fresh 50 × 50 world with the city texts, and helpers that place towns,
// areas, buildings, stations and companies directly.
#pragma once
#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "scenario/game_file_header.h"
#include "tests/world/world_test_fixture.h"
#include "world/towns/city.h"
#include "world/state/game_messages.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"

// The base fixture builds the world; this layer adds the texts and undoes the globals its tests
// change.
class CityWorld : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    // Text 29 is 27 characters long on purpose: a city name keeps 21 of them, while a territory
    // name keeps them all.
    const std::string texts =
        "29 \"Unnamed Town Of Longer Name\"\n226 \"Bonus for %1: %2\"\n"
        "1034 \"%1 Central\"\n1035 \"%1 North\"\n1036 \"%1 South\"\n1037 \"%1 East\"\n"
        "1038 \"%1 West\"\n1039 \"%1 Road\"\n4040 \"%1 Goods Yard and Sidings Extension\"\n";
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  }
  // The base fixture is torn down last, so messages and texts go while the world still exists.
  void TearDown() override {
    GameMessagesFreeAll();
    FreeLanguage();
    g_GameFileHeader.alternate_economy = 0;
    NewWorld::TearDown();
  }

  // A town (kind 0) or area (kind 1) whose rectangle is the whole map.
  static uint32_t Town(int32_t x, int32_t y, uint8_t sizeClass, uint8_t kind = 0) {
    // CityInit fills in the defaults, so size class and kind must be set after it. No check is
    // made for an occupied centre: two towns may share a cell, which CityCreateAt refuses.
    const uint32_t id = PoolAlloc(g_CityPool, nullptr);
    CityInit(GetCity(id), id, x, y);
    GetCity(id)->size_class = sizeClass;
    GetCity(id)->kind = kind;
    return id;
  }
  static uint32_t Area(int32_t x, int32_t y) { return Town(x, y, 2, 1); }
  // A bare building record of the kind at the cell (no map objects).
  static uint32_t AddBuilding(uint8_t kind, int32_t x, int32_t y) {
    // The record belongs to no city until the test sets its city field and calls CityLinkBuilding.
    Building b{};
    const uint32_t id = PoolAlloc(g_BuildingPool, &b);
    Building* r = GetBuilding(id);
    r->id = static_cast<uint16_t>(id);
    r->kind = kind;
    r->x = static_cast<int16_t>(x);
    r->y = static_cast<int16_t>(y);
    return id;
  }
  static uint32_t AddStation(uint32_t owner, int32_t x, int32_t y) {
    const uint32_t id = PoolAlloc(g_StationPool, nullptr);
    Station* s = GetStation(id);
    // No template was passed to PoolAlloc, so the record is cleared here before the fields are
    // set.
    std::memset(s, 0, sizeof *s);
    s->id = id;
    s->owner = owner;
    s->x = x;
    s->y = y;
    return id;
  }
  static uint32_t AddCompany(uint32_t homeNetwork) {
    const uint32_t id = PoolAlloc(g_CompanyPool, nullptr);
    Company* c = GetCompany(id);
    std::memset(c, 0, sizeof *c);
    c->id = id;
    c->home_network = homeNetwork;
    return id;
  }
  static void SetClass(int32_t x, int32_t y, int cls) {
    // Writes the first terrain type of the class; cls is used as an index unchecked.
    MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(g_TerrainClasses[cls].groupStart[0]));
  }
};
