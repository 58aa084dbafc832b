#include "sim/stations/station_cargo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>

#include "sim/stations/cargo_lot.h"
#include "tests/sim/stations/station_world.h"
#include "world/buildings/cargo_lot_detach.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"

namespace {

constexpr uint8_t kMill = 30, kPlant = 20, kHouse = 18, kDoubleHouse = 39;

// The tests give the kinds they use rows of their own.
void EmptyRow(int kind) {
  ProductionRow& row = ProductionRowOf(kind);
  for (ProductionSlot& slot : row.slots) {
    slot = ProductionSlot{};
    slot.firstYear = 1800;
    slot.lastYear = 9999;
    slot.output = 127;
    for (ProductionInput& in : slot.inputs) in.cargo = 127;
  }
  IndustryTypeYearUpdate(kind);
}
// Slot 0 produces cargo 5 at 3.5 a year from cargo 7 (1 a batch, wanted at
// 2); slot 1 makes cargo 6 without a rate from cargo 9 (1 a batch, wanted at
// 3); slot 2 makes cargo 11 only from 1900; slot 3 turns cargo 13 (wanted at
// 4) into cargo 8 only until 1849. The stock lists follow the date.
void MillRow(int kind) {
  EmptyRow(kind);
  ProductionSlot* s = ProductionRowOf(kind).slots;
  s[0].primary = 1, s[0].output = 5, s[0].rate = 3.5f;
  s[0].inputs[0].cargo = 7, s[0].inputs[0].unitsPerBatch = 1, s[0].inputs[0].demand = 2.0f;
  s[1].output = 6, s[1].rate = 2.0f;
  s[1].inputs[0].cargo = 9, s[1].inputs[0].unitsPerBatch = 1, s[1].inputs[0].demand = 3.0f;
  s[2].primary = 1, s[2].output = 11, s[2].rate = 1.0f, s[2].firstYear = 1900;
  s[3].output = 8, s[3].rate = 1.0f, s[3].lastYear = 1849;
  s[3].inputs[0].cargo = 13, s[3].inputs[0].unitsPerBatch = 1, s[3].inputs[0].demand = 4.0f;
  IndustryTypeYearUpdate(kind);
}

// Exactly one place: in stock, on a car, or waiting at a station.
int Places(const CargoLot* lot) {
  const bool stock = lot->pickup_station == 0 && lot->carrier == 0 && lot->waiting_at == 0;
  const bool car = lot->carrier != 0 && lot->waiting_at == 0;
  const bool waiting = lot->waiting_at != 0 && lot->carrier == 0;
  return stock + car + waiting;
}

class Cargo : public StationWorld {
 protected:
  void SetUp() override {
    StationWorld::SetUp();
    MillRow(kMill);
    MillRow(kPlant);
    EmptyRow(kHouse);
    EmptyRow(kDoubleHouse);
    station_ = AddStation(0, 10, 10);
  }
  Station* S() { return GetStation(station_); }
  uint32_t AddLinked(uint8_t kind, uint32_t station) {
    const uint32_t b = AddBuilding(kind, 12, 12);
    Link(b, station);
    return b;
  }
  // A lot in the building's stock (list and stock count), created at the minute.
  static uint32_t AddLot(uint32_t building, int kind, uint32_t created) {
    CargoLot lot{};
    lot.kind = static_cast<int8_t>(kind);
    lot.source = static_cast<uint16_t>(building);
    lot.created = created;
    lot.next_of_source = GetBuilding(building)->lot_head;
    const uint32_t id = PoolAlloc(g_CargoLotPool, &lot);
    GetBuilding(building)->lot_head = static_cast<uint16_t>(id);
    const int slot = IndustryCargoSlot(kind, GetBuilding(building)->kind);
    if (slot >= 0) ++GetBuilding(building)->waiting[slot];
    CargoLotAttach(GetCargoLot(id));
    return id;
  }
  uint32_t station_ = 0;
};

TEST_F(Cargo, ProducersAndConsumers) {
  const uint32_t mill = AddLinked(kMill, station_);
  GetBuilding(mill)->waiting[0] = 4;
  GetBuilding(mill)->waiting[1] = 1;
  GetBuilding(mill)->waiting[2] = 2;
  StationRecomputeSupplyDemand(S());
  struct Case {
    int kind, level, waiting, demand;
    float supply, amount;
    int price;
  } cases[] = {
      {5, 1, 4, 0, 3.5f, 0.0f, 3}, {6, 1, 1, 0, 0.0f, 0.0f, 3},  {11, 0, 2, 0, 0.0f, 0.0f, 3},
      {7, 0, 0, 1, 0.0f, 2.0f, 4}, {9, 0, 0, 1, 0.0f, 3.0f, 5},
      // the input of a slot out of its years is not wanted
      {13, 0, 0, 0, 0.0f, 0.0f, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(+S()->supply_level[c.kind], c.level) << c.kind;
    EXPECT_EQ(+S()->waiting[c.kind], c.waiting) << c.kind;
    EXPECT_EQ(+S()->demand[c.kind], c.demand) << c.kind;
    EXPECT_FLOAT_EQ(+S()->supply[c.kind], c.supply) << c.kind;
    EXPECT_FLOAT_EQ(+S()->demand_amount[c.kind], c.amount) << c.kind;
    EXPECT_EQ(+S()->price_level[c.kind], c.price) << c.kind;
  }
  EXPECT_EQ(StationCountSupplies(S(), 0), 2);
  EXPECT_EQ(StationCountDemands(S(), 0), 2);
  // A second station serving the mill halves its inputs, in whole units.
  Link(mill, AddStation(0, 14, 14));
  StationRecomputeSupplyDemand(S());
  EXPECT_FLOAT_EQ(+S()->demand_amount[7], 1.0f);
  EXPECT_FLOAT_EQ(+S()->demand_amount[9], 1.0f);
  EXPECT_FLOAT_EQ(+S()->supply[5], 3.5f);
}

TEST_F(Cargo, PriceLevels) {
  const uint32_t mill = AddLinked(kMill, station_);  // cargo 7 wanted at 2.0
  // idle: cargo 12, neither wanted nor delivered, by the station's age alone.
  struct Case {
    int age;
    float delivered;
    int level, idle;
  } cases[] = {{0, 0.0f, 4, 3},  {2, 0.0f, 6, 4},  {10, 0.0f, 6, 4}, {10, 4.0f, 2, 4}, {10, 1.0f, 6, 4},
               {10, 16.0f, 0, 4}, {3, 1.0f, 6, 4}, {-5, 0.0f, 4, 3}, {1, 0.0f, 5, 4}};
  for (const Case& c : cases) {
    GetBuilding(S()->building)->year_built = static_cast<uint16_t>(1850 - c.age);
    S()->delivered[7] = c.delivered;
    StationRecomputeSupplyDemand(S());
    EXPECT_EQ(+S()->price_level[7], c.level) << c.age << " " << c.delivered;
    EXPECT_EQ(+S()->price_level[12], c.idle) << c.age;
  }
  // Delivered but not wanted: the lowest level.
  S()->delivered[12] = 2.0f;
  StationRecomputeSupplyDemand(S());
  EXPECT_EQ(+S()->price_level[12], 0);
  (void)mill;
}

// A station that wants nothing and was delivered nothing takes a short way
// to its levels: they must be those the full form gives. The full form runs
// for the same station once a kind has had a delivery; every other kind's
// level is then the full form's. Random ages and delivered figures (zero,
// negative zero, negative, tiny, NaN), no positive one.
TEST_F(Cargo, IdleLevelsAreThoseOfTheFullForm) {
  const float figures[] = {0.0f, -0.0f, -1.0f, -1e-30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::infinity()};
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    GetBuilding(S()->building)->year_built = static_cast<uint16_t>(1850 - 8 + static_cast<int>(next(20)));
    for (int c = 0; c < kStationCargoKinds; ++c) S()->delivered[c] = figures[next(sizeof figures / sizeof figures[0])];
    StationRecomputeSupplyDemand(S());
    uint8_t idle[kStationCargoKinds];
    std::memcpy(idle, S()->price_level, sizeof idle);
    for (const int delivered : {3, 40}) {
      const float kept = S()->delivered[delivered];
      S()->delivered[delivered] = 1.0f;
      StationRecomputeSupplyDemand(S());
      for (int c = 0; c < kStationCargoKinds; ++c)
        if (c != delivered) { ASSERT_EQ(+S()->price_level[c], +idle[c]) << round << " " << c; }
      S()->delivered[delivered] = kept;
    }
  }
}

// A station serving no building takes a short way too: its record must come
// out as that of a station whose only building adds nothing, from the same
// stale figures (counts, town flags and levels left over, deliveries kept).
TEST_F(Cargo, StationServingNothingComesOutAsTheFullForm) {
  const uint32_t bare = AddStation(0, 20, 20);
  GetStation(bare)->link_head = 0;  // its building's link left behind is never walked from here
  uint32_t state = 777;
  auto next = [&state](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  const size_t from = offsetof(Station, waiting), to = offsetof(Station, price_level) + sizeof(Station::price_level);
  for (int round = 0; round < 50; ++round) {
    uint8_t stale[to - from];
    for (uint8_t& b : stale) b = static_cast<uint8_t>(next(3) == 0 ? next(256) : 0);
    const uint8_t largeTown = static_cast<uint8_t>(next(2)), town = static_cast<uint8_t>(next(2));
    float delivered[kStationCargoKinds];
    for (float& d : delivered) d = next(4) == 0 ? static_cast<float>(next(9)) - 4.0f : 0.0f;
    for (Station* st : {S(), GetStation(bare)}) {
      std::memcpy(reinterpret_cast<uint8_t*>(st) + from, stale, sizeof stale);
      for (int c = 0; c < kStationCargoKinds; ++c) st->delivered[c] = delivered[c];
      st->large_town = largeTown;
      st->town = town;
      StationRecomputeSupplyDemand(st);
    }
    ASSERT_EQ(0, std::memcmp(reinterpret_cast<uint8_t*>(S()) + from, reinterpret_cast<uint8_t*>(GetStation(bare)) + from,
                             to - from))
        << round;
    ASSERT_EQ(S()->large_town, GetStation(bare)->large_town) << round;
    ASSERT_EQ(S()->town, GetStation(bare)->town) << round;
  }
}

TEST_F(Cargo, TownDemandByHouseUnits) {
  struct Case {
    int houses, doubles, year;
    uint8_t town, large, wants0, wants4, wants8;
  } cases[] = {
      {3, 0, 1850, 0, 0, 0, 0, 0},  // 3 units: no town
      {3, 1, 1850, 1, 0, 1, 1, 0},  // 5 units: the 4-7 column only
      {6, 1, 1850, 1, 1, 1, 1, 1},  // 8 units: the 8+ column
      {6, 1, 1899, 1, 1, 1, 1, 1},  // kind 4 wanted until 1899
      {6, 1, 1900, 1, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SetDate(c.year, 3, 1);
    const uint32_t s = AddStation(0, 30, 30);
    for (int i = 0; i < c.houses; ++i) AddLinked(kHouse, s);
    for (int i = 0; i < c.doubles; ++i) AddLinked(kDoubleHouse, s);
    StationRecomputeSupplyDemand(GetStation(s));
    const Station* r = GetStation(s);
    EXPECT_EQ(+r->town, c.town) << c.houses << "+" << c.doubles << " " << c.year;
    EXPECT_EQ(+r->large_town, c.large) << c.houses << "+" << c.doubles;
    EXPECT_EQ(+r->demand[0], c.wants0) << c.houses << "+" << c.doubles;
    EXPECT_EQ(+r->demand[4], c.wants4) << c.houses << "+" << c.doubles << " " << c.year;
    EXPECT_EQ(+r->demand[8], c.wants8) << c.houses << "+" << c.doubles;
    if (c.town) {
      EXPECT_FLOAT_EQ(+r->demand_amount[0], (c.houses + 2.0f * c.doubles) * 0.35f);
    }
  }
}

TEST_F(Cargo, TwoStationsShareAHouse) {
  const uint32_t other = AddStation(0, 14, 14);
  for (int i = 0; i < 4; ++i) {
    const uint32_t house = AddLinked(kHouse, station_);
    if (i < 2) Link(house, other);
  }
  StationRecomputeSupplyDemand(S());
  EXPECT_FLOAT_EQ(+S()->demand_amount[0], 3.0f * 0.35f);  // 1 + 1 + 1/2 + 1/2
  g_GameState.cargo_in_use[0] = 0;
  StationRecomputeSupplyDemand(S());
  EXPECT_EQ(+S()->demand[0], 0);
  EXPECT_EQ(+S()->town, 1);
}

TEST_F(Cargo, MapOptions) {
  AddLinked(kMill, station_);
  const uint32_t plant = AddLinked(kPlant, station_);
  uint8_t* options = FileHeaderBlock() + kHeaderMapOption1;
  struct Case {
    uint8_t option1, option3, control;
    int supplies, demands;
  } cases[] = {
      {0, 0, 0, 2, 2},  // both buildings, the same cargo
      {0, 1, 0, 2, 2},  // option 3: only kinds 20 and 24 count
      {1, 0, 0, 2, 0},  // option 1: no demand without the building's consent
      {1, 0, 1, 2, 2},
  };
  for (const Case& c : cases) {
    options[0] = c.option1;
    options[2] = c.option3;
    GetBuilding(plant)->control = c.control;
    GetBuilding(plant)->waiting[0] = 1;
    StationRecomputeSupplyDemand(S());
    EXPECT_EQ(StationCountSupplies(S(), 0), c.supplies) << int(c.option1) << int(c.option3) << int(c.control);
    EXPECT_EQ(StationCountDemands(S(), 0), c.demands) << int(c.option1) << int(c.option3) << int(c.control);
    EXPECT_EQ(+S()->waiting[5], 1);
    EXPECT_FLOAT_EQ(+S()->supply[5], c.option3 ? 3.5f : 7.0f);
  }
  options[0] = options[2] = 0;
}

TEST_F(Cargo, CountsAndFindsFolded) {
  Station s{};
  for (int k : {36, 41, 42}) s.supply_level[k] = 1;
  EXPECT_EQ(StationCountSupplies(&s, 0), 3);
  EXPECT_EQ(StationCountSupplies(&s, 1), 2);
  s.supply_level[39] = s.supply_level[40] = 2;
  EXPECT_EQ(StationCountSupplies(&s, 1), 3);
  s.supply_level[3] = 2;
  const int order[] = {36, 41, 42, 3, 39, 40, -1};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(StationFindSupply(&s, n), order[n - 1]) << n;
  for (int k : {39, 40, 12}) s.demand[k] = 1;
  EXPECT_EQ(StationCountDemands(&s, 0), 3);
  EXPECT_EQ(StationCountDemands(&s, 1), 2);
  EXPECT_EQ(StationFindDemand(&s, 3), 40);
  EXPECT_EQ(StationFindDemand(&s, 4), -1);
}

TEST_F(Cargo, TakesTheOldestOfferedLot) {
  const uint32_t far = AddStation(0, 40, 40);
  const uint32_t first = AddLinked(kMill, station_), second = AddLinked(kMill, station_);
  const uint32_t young = AddLot(first, 5, 300), old = AddLot(first, 5, 200);
  const uint32_t oldest = AddLot(second, 5, 100);
  GetBuilding(second)->waiting[0] = 0;  // no stock: the building is skipped
  // A lot that came from afar on a car and waits here, as old as the first
  // one's.
  const uint32_t waiting = AddLot(AddLinked(kMill, far), 5, 200);
  ASSERT_EQ(StationTakeCargoLot(GetStation(far), 5, 70), waiting);
  StationLinkCargoLot(S(), waiting);
  EXPECT_EQ(+S()->waiting[5], 3);

  g_GameState.clock = 5000;
  struct Step {
    uint32_t lot;
    int waitingAfter;
  } steps[] = {{old, 2}, {waiting, 1}, {young, 0}, {0, 0}};
  for (const Step& step : steps) {
    EXPECT_EQ(StationTakeCargoLot(S(), 5, 77), step.lot);
    EXPECT_EQ(+S()->waiting[5], step.waitingAfter);
    for (uint32_t lot : {young, old, oldest, waiting}) EXPECT_EQ(Places(GetCargoLot(lot)), 1) << lot;
  }
  EXPECT_EQ(+GetCargoLot(old)->pickup_station, station_);
  EXPECT_EQ(+GetCargoLot(waiting)->pickup_station, far);
  EXPECT_EQ(+GetCargoLot(old)->carrier, 77);
  EXPECT_EQ(+GetCargoLot(old)->picked, 5000u);
  EXPECT_EQ(+GetBuilding(first)->waiting[0], 0);
  EXPECT_EQ(+S()->lot_head, 0);
  EXPECT_EQ(+S()->cargo17_picked, 0);
  GetBuilding(second)->waiting[0] = 1;
  EXPECT_EQ(StationTakeCargoLot(S(), 5, 78), oldest);
  // The count was already 0 (the stock was set by hand): it stays 0.
  EXPECT_EQ(+S()->waiting[5], 0);
}

TEST_F(Cargo, SupplyOfWaitingLotsEndsWithTheLastOne) {
  const uint32_t far = AddStation(0, 40, 40);
  const uint32_t lot = AddLot(AddLinked(kMill, far), 11, 10);
  ASSERT_EQ(StationTakeCargoLot(GetStation(far), 11, 70), lot);
  StationLinkCargoLot(S(), lot);
  EXPECT_EQ(Places(GetCargoLot(lot)), 1);
  EXPECT_EQ(+S()->supply_level[11], 2);
  EXPECT_EQ(+S()->waiting[11], 1);
  EXPECT_EQ(StationFindSupply(S(), 1), 11);
  EXPECT_EQ(StationTakeCargoLot(S(), 11, 5), lot);
  EXPECT_EQ(+S()->supply_level[11], 0);
  EXPECT_EQ(+S()->waiting[11], 0);
  // Nothing waits at a deleted station.
  GetCargoLot(lot)->carrier = 0;
  S()->deleted = 1;
  StationLinkCargoLot(S(), lot);
  EXPECT_EQ(+GetCargoLot(lot)->waiting_at, 0);
  EXPECT_EQ(+S()->lot_head, 0);
}

TEST_F(Cargo, ExpiryReturnsYoungLotsToStock) {
  // Kind 5 lives 800 days: half is 576000 minutes.
  struct Case {
    uint32_t age;
    bool sourceGone, back;
  } cases[] = {{575999, false, true}, {576000, false, false}, {10, true, false}};
  for (const Case& c : cases) {
    const uint32_t mill = AddLinked(kMill, station_);
    const uint32_t lot = AddLot(mill, 5, 1000);
    g_GameState.clock = 1000 + c.age;
    StationRecomputeSupplyDemand(S());
    const int before = S()->waiting[5];
    ASSERT_EQ(StationTakeCargoLot(S(), 5, 9), lot);
    if (c.sourceGone) {
      DeleteBuilding(mill);
      ASSERT_TRUE(CargoLotIsLive(lot));  // a carried lot outlives its source
    }
    StationExpireCargoLot(S(), lot);
    EXPECT_EQ(CargoLotIsLive(lot), c.back) << c.age;
    if (!c.back) {
      EXPECT_EQ(+S()->waiting[5], before - 1) << c.age;  // it was on a car: nothing to undo
      continue;
    }
    EXPECT_EQ(Places(GetCargoLot(lot)), 1);
    EXPECT_EQ(+GetCargoLot(lot)->pickup_station, 0);
    EXPECT_EQ(+GetCargoLot(lot)->picked, 0u);
    EXPECT_EQ(+GetBuilding(mill)->waiting[0], 1);
    EXPECT_EQ(+S()->waiting[5], before);
    EXPECT_EQ(StationTakeCargoLot(S(), 5, 10), lot);  // offered again
  }
}

TEST_F(Cargo, NthLinkedBuilding) {
  const uint32_t a = AddLinked(kMill, station_);
  const uint32_t b = AddBuilding(kMill, 3, 3);
  Link(b, station_, 6);
  int32_t distance = -1;
  EXPECT_EQ(StationNthLinkedBuilding(S(), 0, nullptr), GetBuilding(S()->building));
  EXPECT_EQ(StationNthLinkedBuilding(S(), 1, nullptr), GetBuilding(a));
  EXPECT_EQ(StationNthLinkedBuilding(S(), 2, &distance), GetBuilding(b));
  EXPECT_EQ(distance, 6);
  EXPECT_EQ(StationNthLinkedBuilding(S(), 3, &distance), nullptr);
}

}  // namespace
