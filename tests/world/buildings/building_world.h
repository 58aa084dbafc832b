// A fresh 50 x 50 world with helpers that put buildings, stations and
// companies into it for the building tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/pool.h"
#include "tests/world/world_test_fixture.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/buildings/industry_tables.h"
#include "world/state/object_pools.h"
#include "world/buildings/production_table.h"
#include "world/track/track_shape.h"

class BuildingWorld : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    // The game derives the track shape tables at data start-up; without them
    // every exit mask would pass as buildable.
    TrackShapeTablesInit();
    SetYear(1900);
  }

  // Dates the game on 1 January of the year and brings the production rows'
  // stock lists to it.
  static void SetYear(int year) {
    SetDateRecord(&g_GameState.date, year, 1, 1, 0, 0);
    g_GameState.clock = DateToMinutes(year, 1, 1, 0, 0);
    for (int kind = 0; kind < kProductionKinds; ++kind) IndustryTypeYearUpdate(kind);
  }

  // A bare record of the type at a placement position, as set-up leaves its
  // geometry, without putting it on the map.
  static Building* PutRecord(int type, int x, int y) {
    const uint32_t id = PoolAlloc(g_BuildingPool, nullptr);
    Building* b = GetBuilding(id);
    if (!b) {
      ADD_FAILURE() << "no building record";
      return nullptr;
    }
    std::memset(b, 0, sizeof *b);
    b->id = static_cast<uint16_t>(id);
    b->type = static_cast<uint8_t>(type);
    b->kind = g_BuildingTypes[type].kind;
    b->x = static_cast<int16_t>(x);
    b->y = static_cast<int16_t>(y);
    b->corner_x = static_cast<int16_t>(FootprintCornerX(type, x));
    b->corner_y = static_cast<int16_t>(FootprintCornerY(type, y));
    b->entrance_x = b->entrance_y = -1;
    b->performance = 0.5f;
    return b;
  }

  // A station building record with its station anchored at (ax, ay).
  static Station* PutStationRecord(int type, int ax, int ay) {
    Building* b = PutRecord(type, ax, ay);
    const uint32_t id = PoolAlloc(g_StationPool, nullptr);
    Station* s = GetStation(id);
    std::memset(s, 0, sizeof *s);
    s->id = id;
    s->building = b->id;
    s->size = static_cast<uint8_t>(g_BuildingTypes[type].stationSize);
    s->x = ax;
    s->y = ay;
    b->station = static_cast<uint16_t>(id);
    return s;
  }

  // A company chaired by a human or a computer player.
  static Company* AddCompany(bool human) {
    const uint32_t pid = PoolAlloc(g_PlayerPool, nullptr);
    Player* p = GetPlayer(pid);
    std::memset(p, 0, sizeof *p);
    p->id = pid;
    p->human = human ? 1 : 0;
    const uint32_t cid = PoolAlloc(g_CompanyPool, nullptr);
    Company* c = GetCompany(cid);
    std::memset(c, 0, sizeof *c);
    c->id = cid;
    c->chairman = pid;
    return c;
  }

  static int LotCount(const Building* b) {
    int n = 0;
    for (uint16_t at = b->lot_head; at; at = GetCargoLot(at)->next_of_source) ++n;
    return n;
  }
};
