// A small world for the company and player tests: empty pools, a fresh game
// state dated 1 March 1850 and a fixed random seed.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "economy/character_table.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "tests/support/world_records.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

// Builds the state each economy test starts from and takes it down again. SetUp resets the global
// game state and creates the pools first; the date, the steady economy and the language table are
// then laid over them. The Add helpers put bare records into those pools and hand back ids, which
// tests use to look the records up. All of it lives in globals, so a derived fixture runs this
// SetUp before adding its own state and this TearDown after freeing it.
class EconomyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomSeed(12345);
    GameStateReset();
    WorldPoolsCreate();
    SelectionsReset();
    CharacterTableReset();
    // The flag is a global that outlives a test, and a company's month end books nothing while it
    // is set.
    g_MapEditorFlag = 0;
    SetDate(1850, 3, 1);
    // The steady economy of a new game: values at par, prime rate 7 percent.
    g_GameState.economy_state = 2;
    g_GameState.prime_rate = 0.07f;
    // Each entry is a number, a quoted text and a newline. Tests compare finished messages word
    // for word, so rewording an entry here breaks them.
    std::string texts =
        "20 \"Tycoon\"\n2281 \"East %1\"\n2282 \"West %1\"\n2283 \"South %1\"\n2284 \"North %1\"\n"
        "2285 \"%1 Rail\"\n2286 \"%1 Lines\"\n1441 \"January\"\n1442 \"February\"\n"
        "2270 \"Margin call: settle by %1\"\n2271 \"Sold %1 of %2\"\n2272 \"Bought %1 of %2\"\n"
        "2273 \"Squeezed in %1: %2\"\n2274 \"Dividend suspended\"\n2713 \"Dividend cut to %1\"\n";
    for (int i = 0; i < 40; ++i) texts += std::to_string(1321 + i) + " \"Line " + std::to_string(i) + "\"\n";
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  }
  void TearDown() override {
    FreeLanguage();
    WorldPoolsDestroy();
  }

  static void SetDate(int year, int month, int day) { SetGameDateAndClock(year, month, day); }
  template <class T>
  static T* NewRecord(RecordPool* pool, uint32_t* id) {
    return NewPoolRecord<T>(pool, id);
  }
  static uint32_t AddTerritory(uint16_t startingStanding, uint8_t restricted, uint8_t openTrains,
                               uint8_t openTrack, uint8_t openBuying, uint8_t openStations) {
    uint32_t id;
    Territory* t = NewRecord<Territory>(g_TerritoryPool, &id);
    t->id = id;
    t->starting_standing = startingStanding;
    t->restricted = restricted;
    t->open[0] = openTrains;
    t->open[1] = openTrack;
    t->open[2] = openBuying;
    t->open[3] = openStations;
    return id;
  }
  // A live owner's station count rises with the record, whatever deleted holds; an owner that is
  // not live is stored but counted nowhere.
  static uint32_t AddStation(uint32_t owner, uint32_t building, uint32_t territory, uint16_t network = 0,
                             uint32_t deleted = 0) {
    uint32_t id;
    Station* s = NewRecord<Station>(g_StationPool, &id);
    s->id = id;
    s->owner = owner;
    s->building = building;
    s->territory = territory;
    s->network = network;
    s->deleted = deleted;
    if (CompanyIsLive(owner)) ++GetCompany(owner)->station_count;
    return id;
  }
  static uint32_t AddTrain(uint32_t owner) {
    uint32_t id;
    Train* t = NewRecord<Train>(g_TrainPool, &id);
    t->id = id;
    t->owner = owner;
    if (CompanyIsLive(owner)) ++GetCompany(owner)->train_count;
    return id;
  }
  // The owner is narrowed to 16 bits, and no company count changes.
  static uint32_t AddBuilding(uint8_t kind, uint32_t owner, uint8_t territory) {
    uint32_t id;
    Building* b = NewRecord<Building>(g_BuildingPool, &id);
    b->kind = kind;
    b->owner = static_cast<uint16_t>(owner);
    b->territory = territory;
    return id;
  }
};
